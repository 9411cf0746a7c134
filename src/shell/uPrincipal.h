/*
 * Declares a top-level window and the global pointer its constructor sets.
 */
#pragma once
#include "shell/UModelo.h"

class TfrmPrincipal : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);
};

inline TfrmPrincipal* frmPrincipal = nullptr;
