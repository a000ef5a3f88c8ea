// The movement editor: OK only for a positive quantity (and a positive
// price where the price is shown and editable, and every property value
// filled), the quantity cut to what the source holds, the source's price
// taken for an item without one, and editing that runs from value to value
// and ends on OK; the item changes only on OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "common/language/language_manager.h"
#include "plugins/stockpad/model/material.h"
#include "plugins/stockpad/ui/movement_window.h"
#include "support/qt/modal_driver.h"

namespace kx::stockpad {
namespace {

std::unique_ptr<TMaterial> MaterialWith(long double quantity, long double price) {
    auto material = std::make_unique<TMaterial>();
    material->ClassName = "Šroub";
    material->Name = "M6";
    material->Quantity = quantity;
    material->Price = price;
    return material;
}

class StockpadWindowsMovement : public ::testing::Test {
protected:
    TPropertyDB colour, size;
};

TEST_F(StockpadWindowsMovement, OkNeedsAQuantityAndAShownEditablePrice) {
    struct TCase {
        bool showPrice, priceEditable;
        long double quantity, price;
        bool ok;
    };
    const TCase cases[] = {
        {true, true, 0, 5, false}, {true, true, 1, 0, false}, {true, true, -1, 5, false},
        {false, true, 1, 0, true}, {true, false, 1, 0, true},  {true, true, 1, 5, true},
    };
    for (const TCase& c : cases) {
        TMovement item;
        item.Quantity = c.quantity;
        item.Price = c.price;
        TfrmMovement window(c.showPrice, c.priceEditable, false);
        window.LoadFromMovement(item);
        EXPECT_EQ(window.sbOK->isEnabled(), c.ok) << c.showPrice << c.priceEditable << " q=" << static_cast<double>(c.quantity)
                                                   << " p=" << static_cast<double>(c.price);
        EXPECT_EQ(window.PriceNode != nullptr, c.showPrice);
    }
    // A quantity entered as 0 turns OK off again.
    TMovement item;
    item.Quantity = 3;
    TfrmMovement window(false, false, false);
    window.LoadFromMovement(item);
    EXPECT_TRUE(window.sbOK->isEnabled());
    window.vstParams->SetText(window.QuantityNode, 1, "0");
    EXPECT_FALSE(window.sbOK->isEnabled());
}

TEST_F(StockpadWindowsMovement, TheQuantityIsCutToWhatTheSourceHoldsAndItsPriceIsTaken) {
    // The source holds 6 more, the item takes 4 already: at most 10.
    auto source = MaterialWith(10, 7.5);
    TMovement item;
    item.SetSource(source.get());
    item.SetQuantityAndPrice(4, 0);
    ASSERT_EQ(static_cast<double>(source->Quantity), 6.0);
    TfrmMovement window(true, false, false);
    window.LoadFromMovement(item);
    EXPECT_EQ(static_cast<double>(window.Limit), 10.0);
    EXPECT_EQ(static_cast<double>(window.Price), 7.5);  // the item had no price
    window.vstParams->SetText(window.QuantityNode, 1, "12");
    EXPECT_EQ(static_cast<double>(window.Quantity), 10.0);
    EXPECT_EQ(window.vstParams->Text(window.QuantityNode, 1), "10");
    // OK moves the figures: the source gives all it held, at its price.
    window.SaveToMovement(item);
    EXPECT_EQ(static_cast<double>(item.Quantity), 10.0);
    EXPECT_EQ(static_cast<double>(item.Price), 7.5);
    EXPECT_EQ(static_cast<double>(source->Quantity), 0.0);
    EXPECT_EQ(static_cast<double>(source->Price), 7.5);
}

TEST_F(StockpadWindowsMovement, EditingStepsFromValueToValueAndEndsOnOk) {
    colour.PropertyID = 1;
    colour.Name = "Barva";
    size.PropertyID = 2;
    size.Name = "Velikost";
    auto destination = MaterialWith(0, 0);
    for (TPropertyDB* property : {&colour, &size}) {
        auto value = std::make_unique<TExProp>();
        value->PropertyID = property->PropertyID;
        value->Property = property;
        destination->AddExProp(std::move(value));
    }
    TMovement item;
    item.SetDestination(destination.get());
    TfrmMovement window(true, true, true);
    window.LoadFromMovement(item);
    std::vector<std::string> rows;
    for (PVirtualNode node = window.vstParams->GetFirst(); node; node = window.vstParams->GetNext(node))
        rows.push_back(window.vstParams->Text(node, 0));
    EXPECT_EQ(rows, (std::vector<std::string>{"Barva", "Velikost", LangConst("STR_COUNT", "Mnozstvi"), LangConst("STR_PRICE", "Cena")}));
    EXPECT_FALSE(window.sbOK->isEnabled());

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const char* typed : {"modra", "XL", "3", "12"}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.vstParams->IsEditing(); })) << typed;
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << typed;
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(typed));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.sbOK->hasFocus(); }));
    EXPECT_FALSE(window.vstParams->IsEditing());
    EXPECT_TRUE(window.sbOK->isEnabled());
    EXPECT_EQ(static_cast<double>(window.Quantity), 3.0);
    EXPECT_EQ(static_cast<double>(window.Price), 12.0);
    // Nothing reached the material before OK.
    EXPECT_EQ(destination->GetExProp(0)->Data, "");
    window.SaveToMovement(item);
    EXPECT_EQ(destination->GetExProp(0)->Data, "modra");
    EXPECT_EQ(destination->GetExProp(1)->Data, "XL");
    // The destination takes the quantity at the entered price.
    EXPECT_EQ(static_cast<double>(destination->Quantity), 3.0);
    EXPECT_EQ(static_cast<double>(destination->Price), 12.0);
}

TEST_F(StockpadWindowsMovement, CancelLeavesTheItemAndItsMaterialAsTheyWere) {
    colour.PropertyID = 1;
    colour.Name = "Barva";
    auto destination = MaterialWith(10, 3);
    auto value = std::make_unique<TExProp>();
    value->PropertyID = 1;
    value->Property = &colour;
    value->Data = "červená";
    destination->AddExProp(std::move(value));
    TMovement item;
    item.SetDestination(destination.get());
    item.SetQuantityAndPrice(2, 3);
    test::OnModal([](QWidget* modal) {
        auto* window = static_cast<TfrmMovement*>(modal);
        window->vstParams->SetText(window->vstParams->GetFirst(), 1, "zelená");
        window->vstParams->SetText(window->QuantityNode, 1, "9");
        window->sbCancel->click();
    });
    EXPECT_FALSE(EditMovement(item, false, true, true));
    EXPECT_EQ(destination->GetExProp(0)->Data, "červená");
    EXPECT_EQ(static_cast<double>(item.Quantity), 2.0);
    EXPECT_EQ(static_cast<double>(item.Price), 3.0);
    EXPECT_EQ(static_cast<double>(destination->Quantity), 12.0);
    EXPECT_EQ(static_cast<double>(destination->Price), 3.0);
}

}  // namespace
}  // namespace kx::stockpad
