.pragma library

// Shared helpers of the contact screens.

// The first letters of at most the first two words, in capitals; "?" for an empty text.
function getInitials(text) {
    const words = String(text || "").trim().split(/\s+/).filter(word => word !== "")
    if (words.length === 0)
        return "?"
    return words.slice(0, 2).map(word => word.charAt(0).toUpperCase()).join("")
}

const pastelColors = {}

function hex(value) {
    const text = value.toString(16)
    return text.length < 2 ? "0" + text : text
}

// One soft colour per key for the life of the process: red and green from 180 to 235, blue
// from 180 to 215.
function getRandomPastelColor(key) {
    if (pastelColors[key] === undefined) {
        const red = 180 + Math.floor(Math.random() * 56)
        const green = 180 + Math.floor(Math.random() * 56)
        const blue = 180 + Math.floor(Math.random() * 36)
        pastelColors[key] = "#" + hex(red) + hex(green) + hex(blue)
    }
    return pastelColors[key]
}

// A moment as a profile line shows it: "hh:mm" today, else "d MMM hh:mm".
function profileTime(moment, now) {
    if (!moment || isNaN(moment.getTime()))
        return ""
    const today = now || new Date()
    const sameDay = moment.getFullYear() === today.getFullYear()
        && moment.getMonth() === today.getMonth() && moment.getDate() === today.getDate()
    const time = (moment.getHours() < 10 ? "0" : "") + moment.getHours() + ":"
        + (moment.getMinutes() < 10 ? "0" : "") + moment.getMinutes()
    if (sameDay)
        return time
    return Qt.formatDateTime(moment, "d MMM") + " " + time
}

// The values of the program's enumerations that the contact screens compare with (ContactStatus,
// FolderType and ProfileType of "zov.enums", which qmllint cannot read).
const status = {
    "Idle": 0, "InUse": 1, "Busy": 2, "Unavailable": 4, "Ringing": 8, "InUseAndRinging": 9,
    "Hold": 16, "InUseAndHold": 17
}
const folder = { "NonFolder": -1, "Department": 0, "HeaderContacts": 3 }
const profileType = { "Unknown": -1, "Default": 0, "Forced": 1, "Scheduled": 2 }

// A search matched nothing when, with a search text, the list holds no contact: only the
// folders' headers, or no row at all.
function matchesNothing(searchText, folderTypes) {
    return searchText !== "" && folderTypes.every(type => type !== folder.NonFolder)
}

function isRinging(value) {
    return value === status.Ringing || value === status.InUseAndRinging
}

function isInCall(value) {
    return value === status.InUse || value === status.Busy || value === status.Hold
        || value === status.InUseAndHold
}
