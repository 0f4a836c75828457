import QtQuick
import QtTest
import "qrc:/ui/ModuleSpecificComponents/Sms/SmsRules.js" as Rules

// The SMS editor's length counter, dates and receivers.
TestCase {
    name: "SmsRules"

    function test_counter_data() {
        const basic = "a".repeat(161)
        return [
            { tag: "empty", text: "", shown: "", size: "160" },
            { tag: "one basic", text: "Hi", shown: "2 chars, 1 SMS (158 chars to next SMS)", size: "160" },
            { tag: "exactly 160", text: "b".repeat(160), shown: "160 chars, 1 SMS (0 chars to next SMS)", size: "160" },
            { tag: "161 basic", text: basic, shown: "161 chars, 2 SMS (145 chars to next SMS)", size: "153" },
            { tag: "extension counts twice", text: "€[", shown: "4 chars, 1 SMS (156 chars to next SMS)", size: "160" },
            { tag: "line breaks are basic", text: "a\r\nb", shown: "4 chars, 1 SMS (156 chars to next SMS)", size: "160" },
            { tag: "unicode", text: "Hej 🙂", shown: "6 chars, 1 SMS (64 chars to next SMS)", size: "70, unicode" },
            { tag: "unicode over 70", text: "ж".repeat(71), shown: "71 chars, 2 SMS (63 chars to next SMS)", size: "67, unicode" },
            { tag: "one unicode makes all unicode", text: "€".repeat(40) + "ж", shown: "41 chars, 1 SMS (29 chars to next SMS)", size: "70, unicode" },
        ]
    }
    function test_counter(data) {
        const counted = Rules.countBodyCharacters(data.text)
        compare(counted[0], data.shown)
        compare(counted[1], data.size)
    }

    function test_messageTime() {
        const now = new Date(2026, 11, 12, 15, 0)
        compare(Rules.messageTime(undefined, now), "")
        compare(Rules.messageTime(new Date(NaN), now), "")
        compare(Rules.messageTime(new Date(2026, 11, 12, 9, 5), now), "09:05")
        compare(Rules.messageTime(new Date(2026, 1, 3, 9, 5), now), "02-03 09:05")
        compare(Rules.messageTime(new Date(2025, 1, 3, 9, 5), now), "2025-02-03 09:05")
    }

    function test_receivers() {
        compare(Rules.receivers(" +4670 1 ;; 0702;\t"), ["+46701", "0702"])
        compare(Rules.receivers(""), [])
    }
}
