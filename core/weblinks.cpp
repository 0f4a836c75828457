/*
 * Decides which text opens as a link, and builds limited HTML from outside text. target is the one
 * decision: it tries webUrl first (http or https with a host), then mailUrl (a bare e-mail
 * address, or a "mailto:" link whose path is one). isWeb, isLink and open all go through target or
 * webUrl. restrictedHtml walks the tag matches in the text, escapes everything between them,
 * writes allowed tags again without attributes, and lets an "a" tag through only when isLink
 * accepts its href.
 */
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
    // Group 1 is the closing slash, group 2 the name, group 3 the attributes; quoted values are
    // skipped whole, so a ">" inside quotes does not end the tag.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<(/?)(b|i|u|em|strong|code|br|a)\b((?:[^<>"']|"[^"]*"|'[^']*')*)>)re"),
        QRegularExpression::CaseInsensitiveOption);
    // Only one of groups 1 to 3 captures (double-quoted, single-quoted or bare value), so joining
    // all three gives the value.
    static const QRegularExpression href(
        QStringLiteral(R"re(\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    // An ampersand that starts no named, decimal or hex entity; entities already written stay as
    // they are.
    static const QRegularExpression bareAmpersand(
        QStringLiteral("&(?!(?:[a-zA-Z][a-zA-Z0-9]*|#[0-9]+|#x[0-9a-fA-F]+);)"));
    // Text between matches, and any tag outside the allowed set such as "<script>", goes through
    // here, so only tags written below reach the HTML as markup.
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
        // The name is lowered, so "<B class=x>" comes out as "<b>".
        const QString name = match.captured(2).toLower();
        // A line break is always "<br/>", closing or not, with any attributes dropped.
        if (name == u"br") {
            html += QStringLiteral("<br/>");
        } else if (name != u"a") {
            html += u'<' + match.captured(1) + name + u'>';
        } else if (closing) {
            // A closing "a" is written only while a link is open, so a stray "</a>" vanishes;
            // inLink also keeps links from nesting.
            if (inLink)
                html += QStringLiteral("</a>");
            inLink = false;
        } else if (!inLink) {
            // A link that would not open stays as its text.
            const QRegularExpressionMatch target = href.match(match.captured(3));
            // Without an href all groups are empty, isLink refuses it, and the tag is dropped
            // while its text stays.
            QString link = target.captured(1) + target.captured(2) + target.captured(3);
            // The attribute's "&amp;" is read as "&" for the check; toHtmlEscaped writes it back,
            // so "a=1&amp;b=2" stays "a=1&amp;b=2".
            link.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            if (isLink(link)) {
                html += QStringLiteral("<a href=\"%1\">").arg(link.toHtmlEscaped());
                inLink = true;
            }
        }
    }
    html += escaped(text.mid(position));
    // A link the text left open is closed, so the result stays balanced.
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

bool isAddress(const QString &text)
{
    // Anchored, so the whole text must be one address; Unicode properties let \w and \p{L} take
    // non-ASCII letters.
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(webLinks::addressPattern()),
        QRegularExpression::UseUnicodePropertiesOption);
    return address.match(text).hasMatch();
}

// The "mailto:" link of an address, bare or already one; empty for anything else.
QUrl mailUrl(const QString &link)
{
    static const QString scheme = QStringLiteral("mailto:");
    // "MAILTO:" counts as written too.
    const bool written = link.startsWith(scheme, Qt::CaseInsensitive);
    if (!written && !isAddress(link))
        return {};
    const QUrl url(written ? link : scheme + link, QUrl::TolerantMode);
    // The path is the part after "mailto:" and must itself be an address, so "mailto:x" is
    // refused; a query such as "?subject=Hi" is not part of the path.
    if (!url.isValid() || url.scheme().compare(u"mailto", Qt::CaseInsensitive) != 0 ||
        !isAddress(url.path()))
        return {};
    return url;
}
} // namespace

QString webLinks::addressPattern()
{
    return QStringLiteral(R"([\w.!#$%'*+=?^`{|}~-]+@[\w-]+(?:\.[\w-]+)*\.\p{L}[\w-]*)");
}

bool webLinks::isWeb(const QString &link)
{
    return !webUrl(link).isEmpty();
}

bool webLinks::isLink(const QString &link)
{
    return !target(link).isEmpty();
}

QUrl webLinks::target(const QString &link)
{
    const QUrl web = webUrl(link);
    return web.isEmpty() ? mailUrl(link) : web;
}

bool webLinks::open(const QString &link)
{
    const QUrl url = target(link);
    // openUrl is never called for an empty target; the result is then false.
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

} // namespace zov
