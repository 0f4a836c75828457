#pragma once

#include <QObject>

namespace zov {

// Kinds of rows of the contacts list: departments and the list's headers.
class FolderType : public QObject
{
    Q_OBJECT

public:
    enum Enum {
        NonFolder = -1,
        Department = 0,
        HeaderFavorites = 1,
        HeaderUsers = 2,
        HeaderContacts = 3,
        HeaderMembers = 4
    };
    Q_ENUM(Enum)
};

} // namespace zov
