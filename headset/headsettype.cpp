/*
 * Maps each headset kind to its log text and its helper program's file name; a kind with no entry
 * of its own falls through to "Unknown".
 */
#include "headsettype.h"

QString headsetTypeToString(HeadsetType type)
{
    switch (type) {
    case HeadsetType::None:
        return QStringLiteral("None");
    case HeadsetType::Epos:
        return QStringLiteral("EPOS");
    case HeadsetType::Jabra:
        return QStringLiteral("Jabra");
    case HeadsetType::Plantronics:
        return QStringLiteral("Plantronics");
    case HeadsetType::Yealink:
        return QStringLiteral("Yealink");
    case HeadsetType::AutoDetect:
        // AutoDetect has no display text and logs as "Unknown".
        break;
    }
    return QStringLiteral("Unknown");
}

QString headsetTypeToProcessFileName(HeadsetType type)
{
    switch (type) {
    case HeadsetType::Epos:
        return QStringLiteral("tandro");
    case HeadsetType::Jabra:
        return QStringLiteral("kelvor");
    case HeadsetType::Plantronics:
        return QStringLiteral("sorvin");
    case HeadsetType::Yealink:
        return QStringLiteral("ubrel");
    // None and AutoDetect have no helper program and name none.
    case HeadsetType::None:
    case HeadsetType::AutoDetect:
        break;
    }
    return QStringLiteral("Unknown");
}
