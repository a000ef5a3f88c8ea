#pragma once
// The displays of the crossroad (the embedded panel, index 0, and the
// floating window, index 1) behind one adapter interface. The adapters call
// back into the controller only through SetFunction and SetVisible; the
// equality checks on both sides end the mutual calls.
#include <cstdint>
#include <functional>
#include <memory>

namespace kx {

class TCrossRoadInfo;
class TCrossRoadTopic;
class TKartexOpenDatabase;

inline constexpr int kCrossRoadDisplayCount = 2;

class TAbstractCrossRoadDisplayAdapter {
public:
    explicit TAbstractCrossRoadDisplayAdapter(TCrossRoadInfo& controller);
    virtual ~TAbstractCrossRoadDisplayAdapter() = default;

    virtual void SetFunction(uint8_t function);
    virtual void SetVisible(bool visible);
    virtual void ShowTopic(uint8_t kind, const TCrossRoadTopic& topic, TKartexOpenDatabase* session) = 0;
    virtual void GoBack() = 0;
    // Takes the previous display's function.
    virtual void TakeOver(TAbstractCrossRoadDisplayAdapter& previous);
    virtual void HideHost() = 0;
    // Writes its size and zoom into the controller, and applies them back.
    virtual void StoreSettings() = 0;
    virtual void ApplySettings() = 0;

    bool Visible() const { return visible_; }
    uint8_t Function() const { return function_; }

protected:
    TCrossRoadInfo& controller_;  // not owned

private:
    bool visible_ = false;
    uint8_t function_ = 0;
};

using TCrossRoadAdapterFactory = std::function<std::unique_ptr<TAbstractCrossRoadDisplayAdapter>(TCrossRoadInfo&)>;

// The program-wide table of display classes by display index; an empty
// factory empties the slot.
void RegisterCrossRoadAdapter(int index, TCrossRoadAdapterFactory factory);
const TCrossRoadAdapterFactory* CrossRoadAdapterClass(int index);

}  // namespace kx
