#pragma once

#include <QObject>

namespace zov {

// Creates and edits address-book contacts from the contact screens.
class contactCreator : public QObject
{
    Q_OBJECT

public:
    explicit contactCreator(QObject *parent = nullptr);
};

} // namespace zov
