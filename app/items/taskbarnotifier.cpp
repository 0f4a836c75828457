/*
 * Puts a badge on the application's window icon and passes the count to the dock's launcher entry.
 * Changes of value, error or window run redraw, which takes either the warning image or the
 * counter disc from drawCounterPixmap. It paints that badge on the top-right corner of a copy of
 * the icon and sets the result as the application's window icon.
 */
#include "items/taskbarnotifier.h"

#include "items/assetimageprovider.h"
#include "utility.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QQuickWindow>

namespace zov {

namespace {
// Shared by every instance: the badge size follows the first icon drawn, and the canvas is
// allocated once and repainted in place.
int badgeDiameter = -1;
QImage badgeCanvas;
} // namespace

taskbarNotifier::taskbarNotifier(QQuickItem *parent)
    : QQuickItem(parent)
    , m_warningImage(assetImageProvider::read(QStringLiteral(":/ui/Images/Warning.png")))
    , m_iconImage(
          assetImageProvider::read(utility::assetsDir() + QStringLiteral("/icons/Icon.png")))
    , m_launcherEntry(launcherEntry::defaultAppUri())
{
    // redraw does nothing until the item is in a window, so joining one draws the current badge.
    connect(this, &QQuickItem::windowChanged, this, &taskbarNotifier::redraw);
}

// The base destructor leaves the window and signals it; this part of the item is gone by then.
taskbarNotifier::~taskbarNotifier()
{
    disconnect(this, &QQuickItem::windowChanged, this, &taskbarNotifier::redraw);
}

void taskbarNotifier::setValue(quint32 value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
    redraw();
    // The dock gets the full value, unlike the badge text, which is capped.
    m_launcherEntry.setCount(m_value);
    if (window())
        window()->alert(6000);
}

void taskbarNotifier::setError(bool error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
    redraw();
}

QString taskbarNotifier::counterText(quint32 value)
{
    // For example, 7 gives "7" and 100 gives "+99".
    return value > 99 ? QStringLiteral("+99") : QString::number(value);
}

QImage taskbarNotifier::drawCounterPixmap()
{
    if (badgeDiameter < 0)
        badgeDiameter = int(m_iconImage.width() / 2.5);
    const int d = badgeDiameter;
    // There is no badge for a zero count, or when the icon is empty and the diameter is therefore
    // 0.
    if (m_value == 0 || d == 0)
        return {};
    if (badgeCanvas.isNull())
        badgeCanvas = QImage(d, d, QImage::Format_ARGB32_Premultiplied);
    badgeCanvas.fill(Qt::transparent);
    QPainter painter(&badgeCanvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#E25957")));
    painter.drawEllipse(QRect(0, 0, d, d));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qMax(1, d / 2));
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    painter.drawText(QRect(0, 0, d, d), Qt::AlignCenter, counterText(m_value));
    painter.end();
    return badgeCanvas;
}

void taskbarNotifier::redraw()
{
    if (!window())
        return;
    const QImage badge = m_error ? m_warningImage : drawCounterPixmap();
    QImage icon = m_iconImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!badge.isNull() && !icon.isNull()) {
        QPainter painter(&icon);
        painter.drawImage(QPoint(icon.width() - badge.width(), 0), badge);
    }
    // A null badge leaves the plain icon in place.
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

} // namespace zov
