#pragma once
// An image list: 16 x 16 pictures under text keys, shared by a toolbar and a tree view.

#include <QHash>
#include <QIcon>
#include <QString>

class ImageList {
public:
    void Add(const QString& key, const QIcon& image) { m_images.insert(key, image); }
    // The picture under the key (exact case); a null icon when none.
    QIcon Image(const QString& key) const { return m_images.value(key); }
    bool Has(const QString& key) const { return m_images.contains(key); }
    int Count() const { return int(m_images.size()); }

private:
    QHash<QString, QIcon> m_images;
};
