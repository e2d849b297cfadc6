#pragma once

/// What a saved package writes beside its header and lines: the stock movements of its packing material and of its
/// transfer from the production warehouse, its shelf rows, and the state of the packages that it repacks.
namespace kavrel::production {

/// The document kind of a package, under which its movements and shelf rows are stored.
inline constexpr int PackageKind = 8081;

enum PackageStatus { PackageOpen = 2, PackageClosed = 3 };
enum PackageMovement { PackageTransfer = 3539, PackingMaterial = 3540 };

/// Replaces the stored package's movements, in the open transaction: one exit of each packing material of its type,
/// and with `transfers` an exit from the exit warehouse and an entry into the entry warehouse for each line.
void writePackageMovements(int packageId, bool transfers);

/// Removes them, as when the package is deleted.
void removePackageMovements(int packageId);

/// Removes the package's rows on shelves.
void removeFromShelves(int packageId);

/// Whether the package has rows on shelves.
bool isOnShelves(int packageId);

/// Sets the state of a package that another one repacks, or of one that a delivery carries.
void setPackageStatus(int packageId, PackageStatus status);

} // namespace kavrel::production
