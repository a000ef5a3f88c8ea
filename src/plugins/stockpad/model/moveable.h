#pragma once
// Movement documents (income, transfer, distribution) and their items, as
// the wizard prepares them in memory until they are saved. Every change of
// an item is applied to the stock figures of its materials at once, and an
// item that goes away gives back what it moved.
#include <string>

#include "plugins/stockpad/model/object_db.h"
#include "plugins/stockpad/model/object_list.h"

namespace kx::stockpad {

class TMaterial;
class TObjectWithMaterial;
class TStore;
class TSupplier;
class TCustomer;

// An item: one quantity of one material moved at one unit price.
class TMovement : public TObjectDB {
public:
    TMovement();
    ~TMovement() override;

    TMaterial* Source = nullptr;  // the material that gives the quantity; not owned
    TMaterial* Destination = nullptr;  // the material that receives it; not owned
    long double Quantity = 0;
    std::string QuantityUnit;
    long double Price = 0;
    std::string PriceUnit;

    // Each may be set once (a second one raises std::logic_error).
    void SetSource(TMaterial* material);
    void SetDestination(TMaterial* material);
    // Moves the new quantity at the new price: the source gives it, the
    // destination takes it at the quantity-weighted average price.
    void SetQuantityAndPrice(long double quantity, long double price);

    std::string QuantityText() const;
    std::string PriceText() const;

    bool WriteReportRow(XmlNode row) override;
    bool WriteStatements(XmlNode script) override;
};

// A document with its items.
class TMoveable : public TObjectDB {
public:
    TObjectList<TMovement> Movements;
    std::string Number;
    std::string DocumentName;  // of the attached report document
    std::string DocumentHtml;
    std::string DocumentHtmlFile;

    // Class name and name, then "[source -> destination]".
    std::string Caption() const override;

    // Takes item over; nothing for none or an item listed already.
    TMovement* AddMovement(std::unique_ptr<TMovement> item);
    // The item of that source and destination (nullptr matches nullptr),
    // made and added when there is none.
    TMovement* GetMovement(TMaterial* source, TMaterial* destination);
    TMovement* GetMovementAt(int index) const { return Movements.Get(index); }
    int MovementCount() const { return Movements.Count(); }
    void DeleteMovement(int index) { Movements.Delete(index); }
    void RemoveMovement(const TMovement* item) { Movements.Remove(item); }

    long double TotalPrice() const;
    // The currency of the first item that has one.
    std::string PriceUnitText() const;
    std::string TotalPriceText() const;
    // A new number also names the document "č. <number>".
    void SetNumber(const std::string& number);

    // The partner or store the materials come from and go to.
    virtual TObjectWithMaterial* SourceObject() const = 0;
    virtual TObjectWithMaterial* DestinationObject() const = 0;
    // The element of the document's kind in report data: INCOMING, TRANSFER, DISTRIBUTION.
    virtual const char* KindElement() const = 0;

    bool WriteReportRow(XmlNode row) override;
    bool WriteStatements(XmlNode script) override;

protected:
    // The kind's two elements naming its source and destination.
    virtual const char* SourceElement() const = 0;
    virtual const char* DestinationElement() const = 0;
};

// The source and destination fields of the three kinds refer to the
// manager's objects (not owned); each may be set once.

// Materials from a supplier into a store.
class TIncoming : public TMoveable {
public:
    TIncoming();
    TSupplier* Supplier = nullptr;
    TStore* Store = nullptr;
    void SetSupplier(TSupplier* supplier);
    void SetStore(TStore* store);

    TObjectWithMaterial* SourceObject() const override;
    TObjectWithMaterial* DestinationObject() const override;
    const char* KindElement() const override { return "INCOMING"; }

protected:
    const char* SourceElement() const override { return "SUPPLIER"; }
    const char* DestinationElement() const override { return "STORE"; }
};

// Materials from one store to another.
class TTransfer : public TMoveable {
public:
    TTransfer();
    TStore* SourceStore = nullptr;
    TStore* DestStore = nullptr;
    void SetSourceStore(TStore* store);
    void SetDestStore(TStore* store);

    TObjectWithMaterial* SourceObject() const override;
    TObjectWithMaterial* DestinationObject() const override;
    const char* KindElement() const override { return "TRANSFER"; }

protected:
    const char* SourceElement() const override { return "SOURCE_STORE"; }
    const char* DestinationElement() const override { return "DEST_STORE"; }
};

// Materials from a store to a customer.
class TDistribution : public TMoveable {
public:
    TDistribution();
    TStore* Store = nullptr;
    TCustomer* Customer = nullptr;
    void SetStore(TStore* store);
    void SetCustomer(TCustomer* customer);

    TObjectWithMaterial* SourceObject() const override;
    TObjectWithMaterial* DestinationObject() const override;
    const char* KindElement() const override { return "DISTRIBUTION"; }

protected:
    const char* SourceElement() const override { return "STORE"; }
    const char* DestinationElement() const override { return "CUSTOMER"; }
};

}  // namespace kx::stockpad
