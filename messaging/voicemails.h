#pragma once

#include <QObject>

namespace zov {

// The user's voicemails, from every mailbox the user can read.
class voicemails : public QObject
{
    Q_OBJECT

public:
    explicit voicemails(QObject *parent = nullptr);

public slots:
    // Empties the list and loads the mailboxes, then their voicemails.
    void init();
};

} // namespace zov
