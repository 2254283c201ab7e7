#pragma once
// CaptionBar: the painted caption band at the top of every list and detail screen: the
// caption in a large bold font on a coloured inner area, framed by a margin with a raised
// edge, an optional sub-caption beside it and the screen's icon at the right end. Every
// property change redraws the band at once; the band is composed off screen and copied
// to the window in one piece.

#include <QFont>
#include <QIcon>
#include <QWidget>
#include <cstdint>

class CaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget* parent = nullptr);

    int32_t Border() const { return m_Border; }
    void SetBorder(int32_t New_Border);
    uint32_t BackColor() const { return m_BackColor; }
    void SetBackColor(uint32_t New_BackColor);
    uint32_t CaptionBackColor() const { return m_CaptionBackColor; }
    void SetCaptionBackColor(uint32_t New_CaptionBackColor);
    uint32_t ForeColor() const { return m_ForeColor; }
    void SetForeColor(uint32_t New_ForeColor);
    QIcon Picture() const { return m_Picture; }
    void SetPicture(const QIcon& New_Picture);
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& New_Caption);
    QString SubCaption() const { return m_SubCaption; }
    void SetSubCaption(const QString& New_SubCaption);
    QFont Font() const { return font(); }
    void SetFont(const QFont& New_Font);
    QFont SubCaptionFont() const { return m_SubCaptionFont; }
    void SetSubCaptionFont(const QFont& New_SubCaptionFont);
    uint32_t SubCaptionForeColor() const { return m_SubCaptionForeColor; }
    void SetSubCaptionForeColor(uint32_t New_SubCaptionForeColor);

    // The stored settings of the screens' bands: a detail screen's band is 30 pixels high
    // with border 4, a list screen's 29 pixels with border 3 and an orange sub-caption;
    // both draw the caption in window-background colour, Tahoma 10.5 pt bold, and the
    // sub-caption in Tahoma 8.25 pt bold.
    void ApplyDetailScreenSettings();
    void ApplyListScreenSettings();

    // Composes the band as it is painted (for tests and for the paint handler).
    QImage Compose() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();
    void applyScreenSettings(int height, int32_t border);

    int32_t m_Border = 0;
    uint32_t m_BackColor = 0x8000000F;
    uint32_t m_CaptionBackColor = 0x80000010;
    uint32_t m_ForeColor = 0x80000012;
    QIcon m_Picture;
    QString m_Caption = QStringLiteral("Cool Caption");
    QString m_SubCaption;
    QFont m_SubCaptionFont;
    uint32_t m_SubCaptionForeColor = 0x80000008;
};
