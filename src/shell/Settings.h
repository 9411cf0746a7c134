#pragma once
#include "platform/db/Tls.h"

#include <QString>
#include <QStringList>

// Where the program finds its database. Read from INI files, group [database], keys server,
// port, database, user, password, timeout and the encryption's tls, tls_ca, tls_cert and
// tls_key: the workstation's file (retaguarda/retaguarda.ini in the first folder of
// $XDG_CONFIG_DIRS that has one, /etc/xdg by default), then the user's on top of it key by key:
// $RETAGUARDA_CONFIG when set, otherwise $XDG_CONFIG_HOME/retaguarda/retaguarda.ini
// (~/.config/retaguarda/retaguarda.ini). A value is the plain text after "=" (commas and
// semicolons included), without surrounding blanks or double quotes.
// Each key can be overridden by RETAGUARDA_DB_SERVER, RETAGUARDA_DB_PORT, RETAGUARDA_DB_NAME,
// RETAGUARDA_DB_USER, RETAGUARDA_DB_PASSWORD, RETAGUARDA_DB_TIMEOUT, RETAGUARDA_DB_TLS,
// RETAGUARDA_DB_TLS_CA, RETAGUARDA_DB_TLS_CERT and RETAGUARDA_DB_TLS_KEY.
struct DbSettings {
    QString server; // one server or several, separated by commas (db::parseHosts)
    int port = 3306; // of a server that names none
    QString database;
    QString user;
    QString password;
    int timeout = 60; // seconds a read or write may wait on the server before the action fails
    db::TlsSettings tls;
};

// The user's own folder of the program's files: $XDG_CONFIG_HOME/retaguarda (~/.config/retaguarda).
QString userConfigDir();
// The user's file, whether it exists or not.
QString settingsPath();
// The workstation's file; empty when there is none.
QString systemSettingsPath();
// The files read, the workstation's first.
QStringList settingsFiles();
// Reads the settings, having first kept this process from writing its memory, the password with
// it, to a core file should it crash. warnings receives what the user should know (a settings file that others can read or change).
DbSettings loadSettings(QStringList* warnings);

// What start-up cannot go without, as the user sees it: the name of each empty setting among
// server, database and user (the password may be empty), with where the file is or that it is missing.
// Empty when nothing is missing.
QString missingSettings(const DbSettings& s);

// The text printer (dot-matrix, ESC/P) that reports may print on: key `texto` of group [impressao], a
// CUPS queue name or a device file path; RETAGUARDA_IMPRESSORA_TEXTO overrides it. Empty: none.
QString textPrinterSetting();
