/*
 * Draws a recoloured SVG in a painted Qt Quick item. A change of source or colour runs
 * loadAndProcessSvg, which takes the text from the class-wide cache or reads the file and
 * recolours it with processColorInSvg. The text is then loaded into the QSvgRenderer, and paint
 * draws it over the item's whole size.
 */
#include "items/localsvgicon.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace zov {

QHash<QString, QString> LocalSvgIcon::svgIconsCache;

LocalSvgIcon::LocalSvgIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
    setAntialiasing(true);
}

void LocalSvgIcon::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    loadAndProcessSvg();
    emit sourceChanged();
}

void LocalSvgIcon::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    loadAndProcessSvg();
    emit colorChanged();
}

void LocalSvgIcon::paint(QPainter *painter)
{
    if (!m_renderer.isValid())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_renderer.render(painter, QRectF(0, 0, width(), height()));
}

void LocalSvgIcon::loadDocument(const QByteArray &document)
{
    m_document = document;
    m_renderer.load(m_document);
}

void LocalSvgIcon::loadAndProcessSvg()
{
    // An empty source loads nothing and only asks for a repaint.
    if (m_source.isEmpty()) {
        update();
        return;
    }
    // The key is the source followed by the colour name, e.g. "a.svg#ff0000".
    const QString key = m_source + m_color.name();
    const auto cached = svgIconsCache.constFind(key);
    if (cached != svgIconsCache.constEnd()) {
        // A cached text is loaded without opening the file.
        loadDocument(cached->toUtf8());
        update();
        return;
    }

    const QString path =
        m_source.startsWith(QStringLiteral("file://")) ? QUrl(m_source).toLocalFile() : m_source;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open SVG file:" << path;
        return;
    }
    const QString text = processColorInSvg(QString::fromUtf8(file.readAll()), m_color);
    file.close();

    loadDocument(text.toUtf8());
    // The implicit size follows the drawing's own size, and only when the text parsed.
    if (m_renderer.isValid()) {
        const QSize size = m_renderer.defaultSize();
        setImplicitSize(size.width(), size.height());
    }
    // Stored whether or not it rendered, so a later item with the same source and colour skips the
    // file.
    svgIconsCache.insert(key, text);
    update();
}

QString LocalSvgIcon::processColorInSvg(const QString &text, const QColor &color)
{
    // Style declarations run from "fill:" or "stroke:" up to the next semicolon, so for red
    // "fill:#000;opacity:1" becomes "fill:#ff0000;opacity:1".
    static const QRegularExpression fillPattern(QStringLiteral("fill:[^;]+"));
    static const QRegularExpression strokePattern(QStringLiteral("stroke:[^;]+"));
    const QString colorName = color.name();
    const QString none = QStringLiteral("none");

    QString result;
    QXmlStreamReader reader(text);
    QXmlStreamWriter writer(&result);
    // Copies the document event by event and rewrites only attributes; whitespace-only text is
    // dropped.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                const QStringView name = attribute.qualifiedName();
                const QString value = attribute.value().toString();
                // A fill or stroke attribute other than "none" takes the colour, e.g. fill="#333"
                // becomes fill="#ff0000".
                if ((name == u"fill" || name == u"stroke") && value != none) {
                    writer.writeAttribute(name.toString(), colorName);
                } else if (name == u"style") {
                    QString style = value;
                    style.replace(fillPattern, QStringLiteral("fill:") + colorName);
                    style.replace(strokePattern, QStringLiteral("stroke:") + colorName);
                    writer.writeAttribute(QStringLiteral("style"), style);
                } else {
                    writer.writeAttribute(attribute);
                }
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        default:
            break;
        }
    }
    // On a parse error the partly written result is discarded and the input comes back unchanged.
    if (reader.hasError()) {
        qWarning() << "XML parsing error:" << reader.errorString();
        return text;
    }
    return result;
}

} // namespace zov
