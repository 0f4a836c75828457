.import zov.utility 1.0 as Zov

// The digits (and * and #) of a typed number, as text; the utility answers with bytes.
function sanitize(typed) {
    if (!typed)
        return ""
    const value = Zov.ZOVUtility.sanitizePhoneNumber(typed)
    if (typeof value === "string")
        return value
    if (!value || value.byteLength === 0)
        return ""
    const bytes = new Uint8Array(value)
    let text = ""
    for (let i = 0; i < bytes.length; ++i)
        text += String.fromCharCode(bytes[i])
    return text
}

// The sanitised text when it is a phone number, else "".
function callableNumber(text) {
    const number = sanitize(text)
    return number !== "" && Zov.ZOVUtility.isPhoneNumber(number) ? number : ""
}
