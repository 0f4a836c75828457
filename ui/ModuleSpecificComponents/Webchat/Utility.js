.pragma library

// The visitor's name of a web-chat session: the name, else the e-mail address, else
// "Anonymous".
function sessionName(session, anonymous) {
    if (!session)
        return ""
    if (session.remoteName)
        return session.remoteName
    if (session.remoteEmail)
        return session.remoteEmail
    return anonymous
}

// Up to three upper-case initials: of the name's words, else of the e-mail address's parts
// before and after the at sign, else "AA".
function acronym(session) {
    let words = []
    if (session && session.remoteName)
        words = session.remoteName.split(" ")
    else if (session && session.remoteEmail)
        words = session.remoteEmail.split("@")
    const letters = words.filter(word => word.length > 0).map(word => word[0].toUpperCase())
    return letters.length > 0 ? letters.slice(0, 3).join("") : "AA"
}

// The icon of an input by its key.
function inputIcon(key) {
    switch (key) {
    case "name": return "person.svg"
    case "email": return "mail.svg"
    case "customerid": return "flash_on.svg"
    case "callbacknumber": return "call.svg"
    case "groupname": return "group.svg"
    default: return "mail.svg"
    }
}

// Who ended a chat, as the footer says it.
function endedByText(endedBy, customer, agent) {
    if (endedBy === "USER")
        return customer
    if (endedBy === "AGENT")
        return agent
    return endedBy
}

// The colour of a tab by its position.
const tabColors = ["#F3E0CC", "#B4D3D4", "#C6A8A8"]
function tabColor(index) {
    return tabColors[((index % tabColors.length) + tabColors.length) % tabColors.length]
}
