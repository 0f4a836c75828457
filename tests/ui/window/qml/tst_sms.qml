import QtQuick
import QtTest

// The SMS screen over the stand-in managers: the list's end says whether more is coming or a
// page failed; the message templates form keeps what was typed until the service has
// answered, and a refusal is told in the message box.
WindowTestCase {
    name: "Sms"

    function showSms() {
        createWindow()
        const dashboard = logIn()
        dashboard.setCurrentIndex(9, {})
        const module = child("moduleArea", dashboard).item
        compare(module.objectName, "sms")
        return module
    }

    function showTemplates() {
        const dialog = child("messageTemplatesDialog", showSms())
        dialog.show()
        waitForRendering(window.contentItem)
        return dialog
    }

    // The message box's text once it is up; its OK closes it.
    function toldInTheMessageBox() {
        const box = child("messageBox", window)
        tryVerify(() => box.opened)
        const text = box.text
        box.__accept()
        tryCompare(box, "visible", false)
        return text
    }

    // An account without SMS fails its first page: the list says so in place of waiting.
    function test_failedPageIsShown() {
        app.modules.sms.allRowsCount = 50
        const footer = child("smsFooter", showSms())
        compare(footer.text, "Loading...")
        app.modules.sms.pageFailed = true
        compare(footer.text, "Loading failed")
        app.modules.sms.pageFailed = false
        app.modules.sms.allRowsCount = 0
        compare(footer.text, "No more data")
    }

    function test_templateFormKeepsItsTextUntilTheAnswer_data() {
        return [
            { tag: "new template", editedId: "", call: "templates.create",
              args: ["Late", "Ten minutes", "sms"] },
            { tag: "changed template", editedId: "t7", call: "templates.update",
              args: ["t7", "Late", "Ten minutes", "sms"] },
        ]
    }

    function test_templateFormKeepsItsTextUntilTheAnswer(data) {
        const dialog = showTemplates()
        const manager = app.modules.messageTemplates
        const name = child("templateNameField", dialog)
        const text = child("templateTextField", dialog)
        const save = child("saveTemplateButton", dialog)
        dialog.edit(data.editedId === "" ? null : { "id": data.editedId, "name": "", "text": "" })
        name.text = "Late"
        text.text = "Ten minutes"
        mouseClick(save)
        compare(calls(data.call), [data.args])
        // Sent: the form keeps the template and Save waits for the answer.
        compare(name.text, "Late")
        compare(text.text, "Ten minutes")
        verify(!save.enabled)

        // Refused: told, and the form still holds it for another try.
        manager.saveFailed()
        compare(toldInTheMessageBox(), "The template could not be saved. Please try again.")
        compare(name.text, "Late")
        compare(text.text, "Ten minutes")
        compare(dialog.editedId, data.editedId)
        verify(save.enabled)

        // Taken: the form is empty for the next one.
        mouseClick(save)
        compare(calls(data.call).length, 2)
        manager.saved()
        compare(name.text, "")
        compare(text.text, "")
        compare(dialog.editedId, "")
    }

    // An answer that comes after the user has begun another template leaves that one alone.
    function test_lateAnswerKeepsANewerForm() {
        const dialog = showTemplates()
        const name = child("templateNameField", dialog)
        const text = child("templateTextField", dialog)
        name.text = "Late"
        text.text = "Ten minutes"
        mouseClick(child("saveTemplateButton", dialog))
        dialog.edit(null)
        name.text = "Early"
        app.modules.messageTemplates.saved()
        compare(name.text, "Early")
    }

    function test_refusedRemovalIsTold() {
        showTemplates()
        app.modules.messageTemplates.removeFailed("Late")
        compare(toldInTheMessageBox(), "Late could not be removed.")
    }
}
