#pragma once

#include <QMetaType>
#include <QString>

// The headset kinds. Epos to Yealink each have a helper program and a link to it; None enables no
// link and AutoDetect all of them. A scoped enumeration, since X11 headers define None as a macro.
enum class HeadsetType {
    None = 0,
    AutoDetect = 1,
    Epos = 2,
    Jabra = 3,
    Plantronics = 4,
    Yealink = 5
};
Q_DECLARE_METATYPE(HeadsetType)

// The display text, for log texts.
QString headsetTypeToString(HeadsetType type);
// The helper program's file name in the program's folder.
QString headsetTypeToProcessFileName(HeadsetType type);
