#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace zov {

// Links that leave the program and HTML made of outside text with links of its own. Every screen
// opens links through `open` (QML singleton ZOVLinks, module zov.utility 1.0): web addresses
// (http, https) open in the browser, e-mail addresses (bare or as "mailto:") in the mail program;
// file:, smb:, ftp, news, custom schemes and anything else open nothing. `isLink` is the one
// rule: text is drawn as a link only when it would open.
class webLinks : public QObject
{
    Q_OBJECT

public:
    explicit webLinks(QObject *parent = nullptr);

    // An http or https address with a host, read as leniently as a browser reads what a person
    // typed ("|", "{", "^" or a stray "%" in it are encoded, not refused).
    Q_INVOKABLE static bool isWeb(const QString &link);
    // A web address, a "mailto:" link or a bare e-mail address.
    Q_INVOKABLE static bool isLink(const QString &link);
    // What `link` opens: the web address, or the "mailto:" form of an e-mail address; empty for
    // anything else.
    static QUrl target(const QString &link);
    Q_INVOKABLE static bool open(const QString &link);
    // The e-mail address pattern (no anchors): a local part, "@", and a domain whose last label
    // begins with a letter, so that "pkg@1.2.3" is no address.
    static QString addressPattern();

    // HTML from a text that may carry a little markup of its own (the change log): everything is
    // escaped except bold, italic, underline, code, line breaks and web links, which are written
    // anew without attributes of the text's own. Entities stay as they are.
    static QString restrictedHtml(const QString &text);
};

} // namespace zov
