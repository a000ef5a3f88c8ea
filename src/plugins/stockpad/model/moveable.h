#pragma once
// Movement documents (income, transfer, distribution) and their items, as
// the wizard prepares them in memory until they are saved.
#include <string>

#include "plugins/stockpad/model/object_db.h"
#include "plugins/stockpad/model/object_list.h"

namespace kx::stockpad {

class TMaterial;
class TStore;
class TSupplier;
class TCustomer;

// An item: one quantity of one material moved at one unit price.
class TMovement : public TObjectDB {
public:
    TMaterial* Source = nullptr;  // the material that gives the quantity; not owned
    TMaterial* Destination = nullptr;  // the material that receives it; not owned
    long double Quantity = 0;
    std::string QuantityUnit;
    long double Price = 0;
    std::string PriceUnit;
};

// A document with its items.
class TMoveable : public TObjectDB {
public:
    TObjectList<TMovement> Movements;
    std::string Number;
    std::string DocumentName;  // of the attached report document
    std::string DocumentHtml;
    std::string DocumentHtmlFile;
};

// The source and destination fields of the three kinds refer to the
// manager's objects (not owned).

// Materials from a supplier into a store.
class TIncoming : public TMoveable {
public:
    TSupplier* Supplier = nullptr;
    TStore* Store = nullptr;
};

// Materials from one store to another.
class TTransfer : public TMoveable {
public:
    TStore* SourceStore = nullptr;
    TStore* DestStore = nullptr;
};

// Materials from a store to a customer.
class TDistribution : public TMoveable {
public:
    TStore* Store = nullptr;
    TCustomer* Customer = nullptr;
};

}  // namespace kx::stockpad
