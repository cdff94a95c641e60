#pragma once
// The pad that raises the planet's mining level; it starts over with the next
// level's price after each purchase and shows "MAX" at the last level.
#include <string>

#include "base/economy/MiningPaymentArea.h"

class MiningAreaData;

class MiningUpgradeTriggerArea : public MiningPaymentArea {
public:
    ::MiningAreaData* miningAreaData = nullptr;
    engine::Ref<engine::Text> levelInfoText;
    float areaCost = 0.f;
    std::int32_t areaLevel = 0;

    void SetAreaCost() override;
    void SetCostTextValue() override;
    void SetLevelTextValue();
    void Complete() override;
    bool IsAtLastLevel() const;
    // Writes the paid amount to the record (CurrentValue of the planet).
    void SavePaidValue();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool created_ = false;
};
