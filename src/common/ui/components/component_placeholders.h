#pragma once
// The stand-in for a stored class that has no widget of its own (yet): a
// framed box that shows the class name and keeps every stored property, so
// the form opens and writes back as it was stored.
#include <QFrame>

#include <string>

namespace kx {

class TComponentPlaceholder : public QFrame {
    Q_OBJECT
public:
    // dropDown: drawn as an edit with a drop-down button.
    explicit TComponentPlaceholder(std::string className, bool dropDown = false);
    const std::string& StoredClass() const { return className_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::string className_;
    bool dropDown_;
};

// The placeholder classes registered from the start.
const std::vector<std::string>& PlaceholderClassNames();

}  // namespace kx
