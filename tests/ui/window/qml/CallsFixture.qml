import QtQuick

// Live calls for the window tests: real call items read from the service's calls report, put
// in the stand-in registry's calls list.
QtObject {
    // A call of one leg on the desk phone: state 6 (up), 5 (rings for the user) or 4 (ringing
    // out); parties as {name, number}; a pending attended transfer's id; on hold.
    function report(values) {
        const state = values.state ?? 6
        const leg = { "id": values.guid + "-1", "pbx_account_id": "501", "state": state,
                      "state_text": state === 6 ? "Up" : "Ring", "answer": 1 }
        const made = { "direction": values.direction ?? "IN", "talktime": values.talktime ?? 0,
                       "local": [leg],
                       "remote": values.parties ?? [{ "name": "Ola Holm",
                                                       "number": "+46701234567" }] }
        if (values.atxfer)
            made["atxfer"] = { "id": values.atxfer }
        if (values.hold)
            made["hold"] = { "duration": 3 }
        if (values.transcriptId)
            made["transcript_id"] = values.transcriptId
        return made
    }

    function add(app, values) {
        const call = windowTestSetup.makeCall(values.guid, report(values))
        app.models.calls.add(call)
        return call
    }

    // Parties named "Party 1" ... "Party n".
    function parties(count) {
        const made = []
        for (let i = 1; i <= count; ++i)
            made.push({ "name": "Party " + i, "number": "20" + i })
        return made
    }
}
