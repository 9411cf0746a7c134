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

    QSqlDatabase UniConnection1;
};

inline TDataModule1* DataModule1 = nullptr;
