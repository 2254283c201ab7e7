#pragma once
// The painted window skin: a picture fills the window from its top-left corner, the
// window takes its size, and the pixels of the picture's top-left colour are see-through;
// the four skin pictures the start-up loads, and the raised frame of a form.

#include <QRegion>

class QImage;
class QPainter;
class QPixmap;
class QString;
class QWidget;

namespace pindalo {

// The four skin pictures that StartUp finds, in the order big, little, middle, plain. A
// picture given by its file is read at its first use (a window that shows it).
const QPixmap& SkinPicture(int index);
void SetSkinPicture(int index, const QPixmap& picture);
void SetSkinPictureFile(int index, const QString& file);
enum SkinIndex { SkinBig = 0, SkinLittle = 1, SkinMiddle = 2, SkinPlain = 3 };

// The pixels of the image whose colour differs from its top-left pixel, as one-row runs;
// an empty region when there is none.
QRegion RegionFromPicture(const QImage& image);

// Puts the picture into the form's label `picMainSkin` at the top-left corner, sizes the
// form to it and shapes the window. Raises when the form has no `picMainSkin` or the
// picture is empty (its file could not be read).
void ApplyFormSkin(QWidget* form, const QPixmap& picture);

// Folds the window onto the middle of the screen, then closes it.
void AnimateClose(QWidget* form);

// The raised border of a form: white top and left, grey bottom and right.
void Draw3DFrame(QPainter& painter, const QWidget* form);

} // namespace pindalo
