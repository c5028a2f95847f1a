#include "resources/Resources.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QSize>
#include <QString>

namespace Resources {

namespace {

// Every picture here is a PNG: read as one without guessing, or the image
// reader loads every image plugin (libjpeg behind one) to ask each first.
QPixmap png(const QString& path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The bolder small drawing serves the tray and title bars, the detailed one
// everything above 32 pixels. QIcon decodes each file as it is added, and
// the 256-pixel one is most of the start-up cost of the icon, so it is added
// only when a larger size is first asked for; from then on the icon is the
// plain two-file one.
class ApplicationIconEngine final : public QIconEngine
{
public:
    ApplicationIconEngine()
    {
        m_icon.addPixmap(png(QStringLiteral(":/icons/verbarium-small.png")));
    }

    QIconEngine* clone() const override { return new ApplicationIconEngine(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        need(rect.size() * ratio);
        m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // The sizes below are in device pixels (QIcon scales before it calls an
    // engine), hence the ratio 1 for the inner icon.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        need(size);
        return m_icon.pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        need(size);
        return m_icon.pixmap(size, 1.0, mode, state).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes = m_icon.availableSizes(mode, state);
        if (!m_complete && !sizes.isEmpty())
            sizes.append(QSize(LargeSize, LargeSize));
        return sizes;
    }

    bool isNull() override { return m_icon.isNull(); }

private:
    static constexpr int SmallSize = 32;
    static constexpr int LargeSize = 256;

    void need(const QSize& size)
    {
        if (m_complete || (size.width() <= SmallSize && size.height() <= SmallSize))
            return;
        m_complete = true;
        m_icon.addPixmap(png(QStringLiteral(":/icons/verbarium.png")));
    }

    QIcon m_icon;
    bool m_complete = false;
};

} // namespace

QIcon applicationIcon()
{
    return QIcon(new ApplicationIconEngine);
}

QIcon trayBlinkIcon()
{
    return QIcon(png(QStringLiteral(":/icons/tray101.png")));
}

QIcon trayDisabledIcon()
{
    return QIcon(png(QStringLiteral(":/icons/tray102.png")));
}

QPixmap toolbarStrip()
{
    return png(QStringLiteral(":/icons/toolbar.png"));
}

QPixmap toolbarImage(int index)
{
    if (index < 0 || index >= ToolbarImageCount)
        return {};
    return toolbarStrip().copy(index * ToolbarImageSize, 0, ToolbarImageSize, ToolbarImageSize);
}

QIcon toolbarIcon(int index)
{
    const QPixmap image = toolbarImage(index);
    return image.isNull() ? QIcon() : QIcon(image);
}

QPixmap findPicture(int number)
{
    switch (number) {
    case FindPictureSearch:
        return png(QStringLiteral(":/icons/find101.png"));
    case FindPictureList:
        return png(QStringLiteral(":/icons/find102.png"));
    default:
        return {};
    }
}

QPixmap keyboardLayoutPicture(bool pressed)
{
    return png(pressed ? QStringLiteral(":/icons/kblayout-pressed.png")
                       : QStringLiteral(":/icons/kblayout.png"));
}

QPixmap textDirectionPicture(bool rightToLeft)
{
    return png(rightToLeft ? QStringLiteral(":/icons/textdir-rtl.png")
                           : QStringLiteral(":/icons/textdir-ltr.png"));
}

QPixmap codingPicture()
{
    return png(QStringLiteral(":/icons/coding.png"));
}

} // namespace Resources
