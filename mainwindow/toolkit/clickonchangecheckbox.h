#pragma once

#include <QCheckBox>

namespace velmora {

/// A check box whose Click also runs when code changes its value, as the old toolkit did;
/// writing the value it already has raises nothing.
class ClickOnChangeCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit ClickOnChangeCheckBox(const QString& text, QWidget* parent = nullptr);
signals:
    void Click();
};

}  // namespace velmora
