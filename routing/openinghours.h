#pragma once

#include <QObject>

namespace zov {

// The user's time-based routings with their opening hours and exceptions.
class openingHours : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isModuleVisible READ isModuleVisible WRITE setIsModuleVisible NOTIFY
                   isModuleVisibleChanged)

public:
    explicit openingHours(QObject *parent = nullptr);

    // Whether the opening hours, the scheduler or the exception editor is shown.
    bool isModuleVisible() const { return m_isModuleVisible; }
    void setIsModuleVisible(bool visible);

public slots:
    // (Re)loads the time-based routings; each run of the session start chain calls it.
    void init();

signals:
    void isModuleVisibleChanged();

private:
    bool m_isModuleVisible = false;
};

} // namespace zov
