pragma Singleton
import QtQml

// The emoji the picker offers: a small table of our own in eight categories, each emoji with its
// English name. `find` tells whether a text is exactly one of them (the chat view shows such a
// message large).
QtObject {
    id: root

    readonly property var categories: [
        { zov_categoryName: "Smileys & People", zov_categoryIcon: "smileysAndPeopleIcon",
          zov_emoticons: [
              { zov_icon: "😀", zov_note: "Grinning Face" },
              { zov_icon: "😁", zov_note: "Beaming Face With Smiling Eyes" },
              { zov_icon: "😂", zov_note: "Face With Tears of Joy" },
              { zov_icon: "🙂", zov_note: "Slightly Smiling Face" },
              { zov_icon: "😉", zov_note: "Winking Face" },
              { zov_icon: "😊", zov_note: "Smiling Face With Smiling Eyes" },
              { zov_icon: "😍", zov_note: "Smiling Face With Heart-Eyes" },
              { zov_icon: "🤔", zov_note: "Thinking Face" },
              { zov_icon: "😐", zov_note: "Neutral Face" },
              { zov_icon: "😟", zov_note: "Worried Face" },
              { zov_icon: "😢", zov_note: "Crying Face" },
              { zov_icon: "😮", zov_note: "Face With Open Mouth" },
              { zov_icon: "👍", zov_note: "Thumbs Up" },
              { zov_icon: "👎", zov_note: "Thumbs Down" },
              { zov_icon: "👏", zov_note: "Clapping Hands" },
              { zov_icon: "🙏", zov_note: "Folded Hands" },
              { zov_icon: "👋", zov_note: "Waving Hand" },
              { zov_icon: "💪", zov_note: "Flexed Biceps" }] },
        { zov_categoryName: "Animals & Nature", zov_categoryIcon: "animalsAndNatureIcon",
          zov_emoticons: [
              { zov_icon: "🐶", zov_note: "Dog Face" }, { zov_icon: "🐱", zov_note: "Cat Face" },
              { zov_icon: "🐻", zov_note: "Bear" }, { zov_icon: "🐝", zov_note: "Honeybee" },
              { zov_icon: "🌲", zov_note: "Evergreen Tree" }, { zov_icon: "🌸", zov_note: "Cherry Blossom" },
              { zov_icon: "☀️", zov_note: "Sun" }, { zov_icon: "🌧️", zov_note: "Cloud With Rain" }] },
        { zov_categoryName: "Food & Drink", zov_categoryIcon: "foodAndDrinkIcon",
          zov_emoticons: [
              { zov_icon: "☕", zov_note: "Hot Beverage" }, { zov_icon: "🍕", zov_note: "Pizza" },
              { zov_icon: "🍎", zov_note: "Red Apple" }, { zov_icon: "🍰", zov_note: "Shortcake" },
              { zov_icon: "🍺", zov_note: "Beer Mug" }, { zov_icon: "🥗", zov_note: "Green Salad" }] },
        { zov_categoryName: "Activity", zov_categoryIcon: "activityIcon",
          zov_emoticons: [
              { zov_icon: "⚽", zov_note: "Soccer Ball" }, { zov_icon: "🎉", zov_note: "Party Popper" },
              { zov_icon: "🎵", zov_note: "Musical Note" }, { zov_icon: "🏆", zov_note: "Trophy" },
              { zov_icon: "🎮", zov_note: "Video Game" }, { zov_icon: "🚴", zov_note: "Person Biking" }] },
        { zov_categoryName: "Travel & Places", zov_categoryIcon: "travelAndPlacesIcon",
          zov_emoticons: [
              { zov_icon: "🚗", zov_note: "Automobile" }, { zov_icon: "✈️", zov_note: "Airplane" },
              { zov_icon: "🏠", zov_note: "House" }, { zov_icon: "🏢", zov_note: "Office Building" },
              { zov_icon: "🚆", zov_note: "Train" }, { zov_icon: "🗺️", zov_note: "World Map" }] },
        { zov_categoryName: "Objects", zov_categoryIcon: "objectsIcon",
          zov_emoticons: [
              { zov_icon: "📞", zov_note: "Telephone Receiver" }, { zov_icon: "💻", zov_note: "Laptop" },
              { zov_icon: "📅", zov_note: "Calendar" }, { zov_icon: "📎", zov_note: "Paperclip" },
              { zov_icon: "🔑", zov_note: "Key" }, { zov_icon: "💡", zov_note: "Light Bulb" }] },
        { zov_categoryName: "Symbols", zov_categoryIcon: "symbolsIcon",
          zov_emoticons: [
              { zov_icon: "❤️", zov_note: "Red Heart" }, { zov_icon: "✅", zov_note: "Check Mark Button" },
              { zov_icon: "❌", zov_note: "Cross Mark" }, { zov_icon: "❓", zov_note: "Question Mark" },
              { zov_icon: "⚠️", zov_note: "Warning" }, { zov_icon: "💯", zov_note: "Hundred Points" }] },
        { zov_categoryName: "Flags", zov_categoryIcon: "flagsIcon",
          zov_emoticons: [
              { zov_icon: "🏁", zov_note: "Chequered Flag" }, { zov_icon: "🚩", zov_note: "Triangular Flag" },
              { zov_icon: "🇸🇪", zov_note: "Flag: Sweden" }, { zov_icon: "🇳🇴", zov_note: "Flag: Norway" },
              { zov_icon: "🇵🇱", zov_note: "Flag: Poland" }, { zov_icon: "🇬🇧", zov_note: "Flag: United Kingdom" }] }
    ]

    readonly property var __all: {
        const found = {}
        for (const category of categories) {
            for (const emoji of category.zov_emoticons)
                found[emoji.zov_icon] = true
        }
        return found
    }

    function find(text) { return __all[String(text).trim()] === true }
}
