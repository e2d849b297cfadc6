#pragma once

/// Figures and flags that follow from other rows, written in one go.
namespace kavrel {

class DataSet;

/// The reserved quantity of the stock: what its reservations of the company hold, entries less exits. `Miktar` and
/// `Islem` take no part. A stock without reservations gets an empty figure.
void StokRezerveUpdate(int StockId, double Miktar, int Islem);

/// The textile stock receipts of the period that stem from the source document `KaynakMaster` of kind `Root` get
/// the status `Islem`, and the delivery status that goes with it: 15075 for 3, else 15076.
void IplikKumasGonderildi(const DataSet& KaynakMaster, int Root, int Islem);

} // namespace kavrel
