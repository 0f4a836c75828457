pragma Singleton
// ZOVUtility comes from the program's zov.utility module, out of qmllint's sight.
// qmllint disable unqualified
import QtQml
import Styles
// The program registers this module at run time; qmllint cannot read it.
// qmllint disable import
import zov.utility

// Images, initials, times and link checks for the chat screens, so that they alone import the
// utility.
QtObject {
    function image(name) { return ZOVUtility.getImage(name) }
    // The current style, untyped: its categories are the style files' own.
    function theme() { return CurrentStyle.object }

    function initials(name) {
        const words = (name || "").trim().split(/\s+/).filter(word => word.length > 0)
        if (words.length === 0)
            return "?"
        return (words[0][0] + (words.length > 1 ? words[1][0] : "")).toUpperCase()
    }

    // "hh:mm" today, "MM-dd hh:mm" in this year, the full date otherwise; `now` is the present.
    function messageTime(when, now) {
        if (!when || isNaN(when))
            return ""
        if (when.toDateString() === now.toDateString())
            return Qt.formatTime(when, "hh:mm")
        if (when.getFullYear() === now.getFullYear())
            return Qt.formatDateTime(when, "MM-dd hh:mm")
        return Qt.formatDateTime(when, "yyyy-MM-dd hh:mm")
    }

    // The text of a message's HTML form (the program's own: escaped text, line breaks, links
    // with their style) on one line, for a summary shown as plain text.
    function plainSummary(html) {
        return String(html || "")
            .replace(/<style>[^<]*<\/style>/gi, "")
            .replace(/<br\s*\/?>/gi, " ")
            .replace(/<[^>]*>/g, "")
            .replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, "\"")
            .replace(/&#39;/g, "'").replace(/&amp;/g, "&")
            .replace(/\s+/g, " ").trim()
    }

    // A message's link opens: a web address in the browser, an e-mail address in the mail
    // program; news, ftp and anything else are never drawn as links and open nothing.
    function openLink(link) { ZOVLinks.open(String(link)) }
}
