#include "weblinks.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace zov {

webLinks::webLinks(QObject *parent)
    : QObject(parent)
{}

QString webLinks::restrictedHtml(const QString &text)
{
    static const QRegularExpression tag(
        QStringLiteral(R"re(<(/?)(b|i|u|em|strong|code|br|a)\b((?:[^<>"']|"[^"]*"|'[^']*')*)>)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(
        QStringLiteral(R"re(\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bareAmpersand(
        QStringLiteral("&(?!(?:[a-zA-Z][a-zA-Z0-9]*|#[0-9]+|#x[0-9a-fA-F]+);)"));
    const auto escaped = [](QString piece) {
        piece.replace(bareAmpersand, QStringLiteral("&amp;"));
        piece.replace(u'<', QStringLiteral("&lt;"));
        piece.replace(u'>', QStringLiteral("&gt;"));
        piece.replace(u'"', QStringLiteral("&quot;"));
        return piece;
    };
    QString html;
    bool inLink = false;
    qsizetype position = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        html += escaped(text.mid(position, match.capturedStart() - position));
        position = match.capturedEnd();
        const bool closing = !match.captured(1).isEmpty();
        const QString name = match.captured(2).toLower();
        if (name == u"br") {
            html += QStringLiteral("<br/>");
        } else if (name != u"a") {
            html += u'<' + match.captured(1) + name + u'>';
        } else if (closing) {
            if (inLink)
                html += QStringLiteral("</a>");
            inLink = false;
        } else if (!inLink) {
            // A link of any other scheme stays as its text.
            const QRegularExpressionMatch target = href.match(match.captured(3));
            QString link = target.captured(1) + target.captured(2) + target.captured(3);
            link.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            if (isWeb(link)) {
                html += QStringLiteral("<a href=\"%1\">").arg(link.toHtmlEscaped());
                inLink = true;
            }
        }
    }
    html += escaped(text.mid(position));
    if (inLink)
        html += QStringLiteral("</a>");
    return html;
}

namespace {
// The address as the browser gets it; an empty URL for anything that is not a web address.
QUrl webUrl(const QString &link)
{
    const QUrl url(link, QUrl::TolerantMode);
    if (url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == u"https" || url.scheme() == u"http"))
        return url;
    return {};
}
} // namespace

bool webLinks::isWeb(const QString &link)
{
    return !webUrl(link).isEmpty();
}

bool webLinks::open(const QString &link)
{
    const QUrl url = webUrl(link);
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

} // namespace zov
