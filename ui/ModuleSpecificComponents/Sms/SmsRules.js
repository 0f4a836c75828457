.pragma library

// The GSM 03.38 basic character set without its escape code, and the extension characters that
// take two places.
const gsmBasic = "@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡"
               + "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà"
const gsmExtension = "^{}\\[~]|€"

// [shown text, part size]: the length, the number of SMS and the characters left in the last
// one. A character outside the GSM sets makes the whole text unicode, with shorter parts.
function countBodyCharacters(text) {
    let count = 0
    let unicode = false
    for (let i = 0; i < text.length; ++i) {
        const c = text.charAt(i)
        if (gsmBasic.indexOf(c) >= 0) {
            count += 1
        } else if (gsmExtension.indexOf(c) >= 0) {
            count += 2
        } else {
            unicode = true
            break
        }
    }
    if (!unicode && count === 0)
        return ["", "160"]
    const length = unicode ? text.length : count
    let parts = 1
    let partSize = unicode ? 70 : 160
    if (unicode && length > 70) {
        partSize = 67
        parts = Math.ceil(length / 67)
    } else if (!unicode && length > 160) {
        partSize = 153
        parts = Math.ceil(length / 153)
    }
    const rest = length % partSize
    const toNext = rest === 0 ? 0 : partSize - rest
    return [length + " chars, " + parts + " SMS (" + toNext + " chars to next SMS)",
            partSize + (unicode ? ", unicode" : "")]
}

// A date of today as its time, one of this year with its day, any other whole.
function messageTime(date, now) {
    if (date === undefined || date === null || isNaN(date.getTime()))
        return ""
    const today = now === undefined ? new Date() : now
    if (date.getFullYear() === today.getFullYear() && date.getMonth() === today.getMonth()
            && date.getDate() === today.getDate())
        return Qt.formatDateTime(date, "hh:mm")
    if (date.getFullYear() === today.getFullYear())
        return Qt.formatDateTime(date, "MM-dd hh:mm")
    return Qt.formatDateTime(date, "yyyy-MM-dd hh:mm")
}

// The receivers as the service takes them: white space removed, split at ";", no empty parts.
function receivers(text) {
    return text.replace(/\s/g, "").split(";").filter(part => part.length > 0)
}
