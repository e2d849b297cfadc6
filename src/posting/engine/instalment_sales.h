#pragma once

#include "core/documents/root_record.h"

namespace kavrel {

class DataSet;

/// The customer's papers of an instalment sale's payment plan (VE_INVOICEPAYMENTCS), made into cards in the
/// portfolio. With "Sil" it removes the sale's payment plan instead; any other value ("Ekle") makes the cards, cheques
/// first and then notes, each with its account credit, its portfolio debit and its first position.
void TaksitliSatisKapamaIslemleri(const TRootRecord& VRoot, const QString& IslemTipi);

/// One card of the kind `CsType` (502 customer cheque, 510 customer note) at `LastPosition`, from the payment row
/// that `VData` is on, with its three movements.
void TaksitliSatisCSOlustur(const TRootRecord& VRoot, DataSet& VData, int CsType, int LastPosition);

} // namespace kavrel
