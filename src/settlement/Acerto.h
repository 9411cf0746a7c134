#pragma once
#include "platform/format/Money.h"

#include <QString>

class Settlement;

// The seller's balance for one route ("ACERTO"), in the two accounts the office settles apart,
// from the totals and lists the route search left in a Settlement.
//
//   DINHEIRO = cobranças em dinheiro + vendas à vista em dinheiro
//              - despesas da viagem (alimentação, combustível, hospedagem, outros)
//              - entregue à empresa (depósito, depósito de cliente, dinheiro)
//              - vales (do vendedor e do ajudante)
//   above zero the seller still owes the company that much; below zero the company owes the seller.
//
//   COMISSÃO = comissão das fichas + comissão das vendas à vista - vales
//   above zero the company still owes the seller that much; below zero the seller took more.
//
// Card, PIX, transfer and deposit payments reach the company's account without passing through
// the seller's hands, so they are in neither account; nor are transfers between routes. An
// advance is paid out of the cash the seller carries and counts against the commission: it is in
// both accounts, so that a seller who took an advance is not charged for it twice.
struct Acerto {
    Money cobrancasDinheiro;
    Money aVistaDinheiro;
    Money custos;   // ALIMENTAÇÃO, COMBUTÍVEL, HOSPEDAGEM, OUTROS
    Money entregue; // DEPÓSITO, DEPÓSITO DE CLIENTE, DINHEIRO
    Money vales;    // VALE DO VENDEDOR, VALE DO AJUDANTE
    Money comissaoFichas; // ValorComissao
    Money comissaoAVista; // ComissaoAv

    Money recebido() const { return cobrancasDinheiro + aVistaDinheiro; }
    Money saldoDinheiro() const { return recebido() - custos - entregue - vales; }
    Money comissao() const { return comissaoFichas + comissaoAVista; }
    Money saldoComissao() const { return comissao() - vales; }

    // The balance of the route `s` has searched, from its lists of collections, cash sales and
    // expenses and its commission totals; no cursor moves.
    static Acerto de(const Settlement& s);
};

// Who owes a balance: "O VENDEDOR DEVE", "A EMPRESA DEVE" or "QUITADO". A positive cash balance
// is owed by the seller, a positive commission balance by the company.
inline QString quemDeve(Money saldo, bool positivoDoVendedor)
{
    if (saldo == Money())
        return QStringLiteral("QUITADO");
    return saldo.isPositive() == positivoDoVendedor ? QStringLiteral("O VENDEDOR DEVE") : QStringLiteral("A EMPRESA DEVE");
}
inline QString quemDeveDinheiro(Money saldo) { return quemDeve(saldo, true); }
inline QString quemDeveComissao(Money saldo) { return quemDeve(saldo, false); }

// The formulas as written on the screen and in the printed balance.
inline constexpr const char* formulaDinheiro = "DINHEIRO = COBRANÇAS EM DINHEIRO + VENDAS A VISTA EM DINHEIRO"
                                               " - DESPESAS DA VIAGEM - ENTREGUE À EMPRESA - VALES";
inline constexpr const char* formulaComissao = "COMISSÃO = COMISSÃO DAS FICHAS + COMISSÃO DAS VENDAS A VISTA - VALES";
