#pragma once
#include "shell/Settings.h"

#include <QObject>
#include <QSqlDatabase>

// The data module: owns the one connection every screen's queries use, and the worker
// connections that read in the background (db::ReadPool), closed with it.
class TDataModule1 : public QObject {
    Q_OBJECT
public:
    // Opens the connection at once; throws db::DbError with the server's text when it cannot.
    explicit TDataModule1(const DbSettings& settings, QObject* parent = nullptr);
    ~TDataModule1() override;
    // For a data module opened on a thread other than the one that uses it (the start-up opens it
    // while the main window is made): called on the opening thread, gives it to `thread`.
    void handTo(QThread* thread);
    // What the constructor does to the process's environment, for a caller that must do it before
    // other threads run: setting a variable while another thread reads one is unsafe.
    static void readLocalTimeOnce();

    QSqlDatabase UniConnection1;
};

inline TDataModule1* DataModule1 = nullptr;
