.pragma library

// The time proposals of the presence-profile picker: how long a chosen profile stays on. Each
// proposal is {"text", "end"}, where an end of null means until further notice ("Always").

const minute = 60000
const halfHour = 30 * minute

// A moment rounded down to a whole half hour, counted from the epoch.
function floorToHalfHour(ms) {
    return new Date(Math.floor(ms / halfHour) * halfHour)
}

// The given hour of the day `days` after `now`'s day, in local time.
function atHour(now, days, hour) {
    const moment = new Date(now.getFullYear(), now.getMonth(), now.getDate() + days, hour, 0, 0, 0)
    return moment
}

// Until the hour today; when half an hour from now is past it already, until an hour and a half
// from now, rounded down.
function untilTodayOrLater(now, hour) {
    const end = atHour(now, 0, hour)
    if (now.getTime() + halfHour > end.getTime())
        return floorToHalfHour(now.getTime() + 3 * halfHour)
    return end
}

function sameDay(a, b) {
    return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth()
        && a.getDate() === b.getDate()
}

function two(n) {
    return (n < 10 ? "0" : "") + n
}

function durationText(minutes) {
    if (minutes < 60)
        return minutes + " " + qsTr("Minutes")
    const hours = Math.floor(minutes / 60)
    const rest = minutes % 60
    let text = hours + " " + (hours === 1 ? qsTr("Hour") : qsTr("Hours"))
    if (rest > 0)
        text += " " + rest + " " + qsTr("Minutes")
    return text
}

function untilText(end, now) {
    const time = " " + two(end.getHours()) + ":" + two(end.getMinutes())
    if (sameDay(end, now))
        return qsTr("Until") + time
    const tomorrow = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1)
    if (sameDay(end, tomorrow))
        return qsTr("Until tomorrow") + time
    return qsTr("Until") + " " + two(end.getDate()) + "/" + two(end.getMonth() + 1) + time
}

// A duration counts from the moment it is chosen: "minutes" says how long.
function forMinutes(minutes, now) {
    return { "text": durationText(minutes), "end": new Date(now.getTime() + minutes * minute),
             "minutes": minutes }
}

// The end of a chosen proposal at `when`.
function endOf(proposal, when) {
    if (proposal.minutes)
        return new Date(when.getTime() + proposal.minutes * minute)
    return proposal.end
}

function until(end, now) {
    return { "text": untilText(end, now), "end": end }
}

// The proposals for a profile ({"isNewTemplateProfile", "profileTypeId"}) at `now`.
function proposals(profile, now) {
    const list = [{ "text": qsTr("Always"), "end": null }]
    if (!profile)
        return list
    if (!profile.isNewTemplateProfile) {
        for (const minutes of [15, 30, 60])
            list.push(forMinutes(minutes, now))
        return list
    }
    switch (String(profile.profileTypeId)) {
    case "1":
        list.push(forMinutes(60, now), until(untilTodayOrLater(now, 17), now))
        break
    case "2":
    case "3":
    case "7":
        list.push(forMinutes(60, now), until(floorToHalfHour(now.getTime() + 3 * halfHour), now))
        break
    case "4":
        list.push(forMinutes(60, now), until(untilTodayOrLater(now, 13), now))
        break
    case "5":
    case "8":
        list.push(forMinutes(16 * 60, now), until(atHour(now, 1, 8), now))
        break
    case "6":
        list.push(forMinutes(16 * 60, now), until(atHour(now, 7, 8), now))
        break
    }
    return list
}

// A custom end: the day of `date` at the hour and minute, or null when that is not later than
// now.
function customEnd(date, hour, minuteOfHour, now) {
    if (!date || isNaN(date.getTime()))
        return null
    const end = new Date(date.getFullYear(), date.getMonth(), date.getDate(), hour, minuteOfHour,
                         0, 0)
    return end.getTime() > now.getTime() ? end : null
}
