.pragma library

// A log record's module name as a person reads it. A class logs under its run-time type name
// as the compiler writes it: "N3zov10osServicesE" (a class inside a namespace: each name after
// its length, between "N" and "E") or "7QObject" (a class outside any). Those read as the class
// is written ("zov::osServices", "QObject"); any other name ("main", "qtInternals") as it is.
function readable(name) {
    const nested = /^N(\d.*)E$/.exec(name)
    const encoded = nested ? nested[1] : /^\d/.test(name) ? name : ""
    const words = []
    let at = 0
    while (at < encoded.length) {
        const digits = /^\d+/.exec(encoded.slice(at))
        if (!digits)
            return name
        const length = Number(digits[0])
        at += digits[0].length
        const word = encoded.substr(at, length)
        if (length === 0 || word.length < length || !/^[A-Za-z_]\w*$/.test(word))
            return name
        words.push(word)
        at += length
    }
    // Outside "N...E" a type name is one name only.
    if (words.length === 0 || (!nested && words.length > 1))
        return name
    return words.join("::")
}
