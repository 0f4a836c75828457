#pragma once

#include <QColor>
#include <QHash>
#include <QQuickPaintedItem>
#include <QSvgRenderer>

namespace zov {

// Draws an SVG file recoloured to one colour (QML LocalSvgIcon, inside the SvgIcon component).
// Every fill and stroke of the drawing takes `color`; the recoloured text of each source and
// colour pair is kept for the whole run, so a list full of the same icon reads its file once.
class LocalSvgIcon : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit LocalSvgIcon(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

    // Rewrites every fill and stroke (attributes and style declarations) except "none" to the
    // colour; text that is not well-formed XML comes back unchanged.
    static QString processColorInSvg(const QString &text, const QColor &color);

    // Recoloured SVG text by source followed by the colour name (#rrggbb).
    static QHash<QString, QString> svgIconsCache;

signals:
    void sourceChanged();
    void colorChanged();

private:
    void loadAndProcessSvg();
    void loadDocument(const QByteArray &document);

    QString m_source;
    QColor m_color = Qt::black;
    QSvgRenderer m_renderer;
    QByteArray m_document;
};

} // namespace zov
