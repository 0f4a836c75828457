import QtQuick
import "Global"
import "Complex"
import "Components"

// Every colour role of the user interface. The light and dark templates, and the branding
// over them, only assign values to these members. A member bound to another member is that
// same object, so a change made through one name shows through the other.
QtObject {
    id: root

    // The smallest text a screen draws (captions, the figures in a gauge), in pixels.
    readonly property int smallTextPixelSize: 11

    property BrandingStyle branding: BrandingStyle {}
    readonly property BasicsStyle basics: BasicsStyle {}
    property ModuleStyle module: ModuleStyle {}
    property Images images: Images {}

    property TrayNotificationStyle trayNotification: TrayNotificationStyle {
        closeButton: root.button4
        button: ButtonStyle {
            backgroundNormalColor: "#3F3F3F"
            backgroundPressedColor: "#F9F9F9"
            backgroundHoveredColor: "#333333"
            textNormalColor: "#F9F9F9"
            textPressedColor: "#3F3F3F"
            textHoveredColor: "#F9F9F9"
        }
    }
    property ButtonsBarStyle buttonsBar: ButtonsBarStyle {}
    property MovableCallDelegateStyle movableCallDelegate: MovableCallDelegateStyle {}
    property MediaPlayerStyle mediaPlayer: MediaPlayerStyle {}
    property CallTravelStyle callTravel: CallTravelStyle {
        iconBackgroundColor: root.branding.mainColor
        lineColor: root.branding.mainColor
    }
    // The search bar of the main window.
    property SearchBarStyle mainSearchBar: SearchBarStyle {}
    // The search fields of the voicemail, history and recording lists.
    property SearchBarStyle searchBar: SearchBarStyle {}
    property SchedulerStyle scheduler: SchedulerStyle {}
    property MessageInputStyle messageInput: MessageInputStyle {
        dropdown: root.dropdownForDarkBackground
        button: root.toolButton5
        input: root.defaultSingleLineInput
    }
    property MessageInputStyle notificationInput: MessageInputStyle {
        dropdown: root.dropdownForDarkBackground
        input: TextInputStyle {
            placeholderTextColor: "#5E5E5E"
            textColor: "#222222"
        }
        button: ButtonStyle {
            iconNormalColor: "#606060"
            iconPressedColor: "#222222"
            iconHoveredColor: "#333333"
            iconDisabledColor: "#606060"
        }
    }
    property SideMenuStyle sideMenu: SideMenuStyle {
        dropdown: root.dropdownForLightBackground
        button: ButtonStyle {
            iconNormalColor: "#6B6B6B"
            iconPressedColor: "#222222"
            iconHoveredColor: "#222222"
            iconDisabledColor: "#999999"
            textNormalColor: "#6B6B6B"
            textPressedColor: "#222222"
            textHoveredColor: "#222222"
            textDisabledColor: "#999999"
        }
    }
    property TabBarStyle tabBar: TabBarStyle {
        highlightColor: root.branding.mainColor
        lineColor: "#E2E2E2"
    }

    property ButtonStyle defaultButtonStyle: ButtonStyle {}
    property ButtonStyle fullscreenButtonStyle: ButtonStyle {}
    property ButtonStyle button2: ButtonStyle {}
    property ButtonStyle button3: ButtonStyle {}
    // Back and previous buttons.
    property ButtonStyle button4: ButtonStyle {}
    property ButtonStyle button5: ButtonStyle {}
    property ButtonStyle button6: ButtonStyle {}
    property ButtonStyle button7: ButtonStyle {}
    property ButtonStyle button8: ButtonStyle {}
    property ButtonStyle button9: ButtonStyle {}
    // The confirming action of a form or a question (Save, OK, Create) and the way back or out
    // beside it (Back, Cancel, Remove): one look each on every screen.
    property ButtonStyle primaryButton: root.defaultButtonStyle
    property ButtonStyle secondaryButton: root.button4
    // A row of choices of which one (or none) holds: the chosen one is marked as checked, the
    // others stay quiet.
    property ButtonStyle segmentButton: ButtonStyle {}

    property ButtonStyle defaultToolButton: ButtonStyle {}
    property ButtonStyle toolButton2: ButtonStyle {}
    property ButtonStyle toolButton3: ButtonStyle {}
    // The list switcher of the main window.
    property ButtonStyle toolButton4: ButtonStyle {}
    // Option bars in list rows.
    property ButtonStyle toolButton5: ButtonStyle {}
    property ButtonStyle switcher: ButtonStyle {
        indicatorIconNormalColor: "#FFFFFF"
        indicatorIconCheckedColor: "#FFFFFF"
        indicatorIconDisabledColor: "#FFFFFF"
    }

    property ScrollIndicatorStyle scrollIndicator: ScrollIndicatorStyle {}
    property ListDelegateStyle listDelegate: ListDelegateStyle {}
    property ListSectionStyle listSection: ListSectionStyle {}
    property CheckBoxStyle checkBox: CheckBoxStyle {}
    property RadioButtonStyle radioButton: RadioButtonStyle {}
    property LabelStyle label: LabelStyle {}
    property DropdownStyle dropdownForLightBackground: DropdownStyle {}
    property DropdownStyle dropdownForDarkBackground: DropdownStyle {}
    property DropIndicatorStyle dropIndicator: DropIndicatorStyle {}
    property TextInputStyle defaultSingleLineInput: TextInputStyle {}
    property TextInputStyle defaultMultiLineInput: TextInputStyle {}
    property TextSelectionStyle textSelection: TextSelectionStyle {}
    property ProgressBarStyle progressBar: ProgressBarStyle {}
    property SliderStyle slider: SliderStyle {}
    property LineStyle lineStyle: LineStyle {}
    property PopupStyle popupForLightBackground: PopupStyle {}
    property PopupStyle popupForDarkBackground: PopupStyle {}
    property PopupListStyle popupListForLightBackground: PopupListStyle {
        popupStyle: root.popupForLightBackground
        buttonStyle: ButtonStyle {
            backgroundNormalColor: "#FFFFFF"
            backgroundHoveredColor: "#EFEFEF"
            backgroundPressedColor: "#EFEFEF"
            backgroundDisabledColor: "#FFFFFF"
            textNormalColor: "#3D3D3D"
            textHoveredColor: "#3D3D3D"
            textPressedColor: "#3D3D3D"
            textDisabledColor: "#B7B7B7"
            iconNormalColor: "#3D3D3D"
            iconHoveredColor: "#3D3D3D"
            iconPressedColor: "#3D3D3D"
            iconDisabledColor: "#B7B7B7"
        }
    }
    property PopupListStyle popupListForDarkBackground: PopupListStyle {
        popupStyle: root.popupForDarkBackground
        buttonStyle: ButtonStyle {
            backgroundNormalColor: "#3D3D3D"
            backgroundHoveredColor: "#2D2D2D"
            backgroundPressedColor: "#2D2D2D"
            backgroundDisabledColor: "#3D3D3D"
            textNormalColor: "#FFFFFF"
            textHoveredColor: "#FFFFFF"
            textPressedColor: "#FFFFFF"
            textDisabledColor: "#818181"
            iconNormalColor: "#B7B7B7"
            iconHoveredColor: "#FFFFFF"
            iconPressedColor: "#FFFFFF"
            iconDisabledColor: "#606060"
        }
    }
    property DatePickerStyle datePicker: DatePickerStyle {
        popup: root.popupForLightBackground
        input: root.defaultSingleLineInput
    }
    property CircleStatStyle circleStat: CircleStatStyle {}
    property ChatMessageStyle chatMessage: ChatMessageStyle {}
    property ChatMessageStyle smsMessage: chatMessage
    // The red counter.
    property CounterStyle defaultCounter: CounterStyle {}
    // The blue counter.
    property CounterStyle counter2: CounterStyle {
        backgroundColor: "#303F99"
        borderColor: "#303F99"
    }
    property CounterStyle counter3: CounterStyle {}
    property CounterStyle counter4: CounterStyle {}
    property SplitterHandleStyle splitterHandle: SplitterHandleStyle {}
    property SplitterHandleStyle dragHandle: splitterHandle
    property AvatarStyle avatar: AvatarStyle {}
}
