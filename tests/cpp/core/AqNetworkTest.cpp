#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AqDistrictMeteringArea.h"
#include "AqNetwork.h"
#include "AqProject.h"
#include "AqRegion.h"

namespace {

using AqNetwork::AqDistrictMeteringArea;
using AqNetwork::AqElement;
using AqNetwork::AqProject;
using AqNetwork::AqRegion;

AqDistrictMeteringArea* addDistrict(AqNetwork::AqNetwork& network, const std::string& name) {
    EXPECT_TRUE(network.addRegion(AqRegion::DISTRICT_METERING, name));
    return static_cast<AqDistrictMeteringArea*>(network.region(name));
}

// A deleted district's wrapper goes as soon as nothing holds it; one that a list still holds
// stays a valid, detached object until the list goes. Deleting a district with districts below
// it lets all their wrappers go at once.
TEST(AqNetworkTest, DeletedWrappersGoWithTheirLastHolder) {
    AqProject project;
    std::shared_ptr<AqNetwork::AqNetwork> network = project.network();
    AqDistrictMeteringArea* top = addDistrict(*network, "D1");
    AqDistrictMeteringArea* middle = addDistrict(*network, "D2");
    AqDistrictMeteringArea* bottom = addDistrict(*network, "D3");
    AqDistrictMeteringArea* other = addDistrict(*network, "D4");
    middle->setParent(top);
    bottom->setParent(middle);
    std::weak_ptr<const AqElement> topWrapper = top->weak_from_this();
    std::weak_ptr<const AqElement> bottomWrapper = bottom->weak_from_this();

    auto held = std::make_unique<AqNetwork::AqRegionVector>(network->regions());
    ASSERT_TRUE(network->deleteRegion(top));
    EXPECT_EQ(network->countRegions(AqRegion::DISTRICT_METERING), 1);
    EXPECT_EQ(network->region(0), other);
    ASSERT_FALSE(bottomWrapper.expired()) << "the list holds it";
    EXPECT_FALSE(held->at(2)->isAttached());
    EXPECT_THROW(held->at(2)->name(), AqNetwork::StaleObjectError);
    EXPECT_FALSE(network->deleteRegion(held->at(1))) << "a stale wrapper is not deleted again";

    held.reset();
    EXPECT_TRUE(topWrapper.expired());
    EXPECT_TRUE(bottomWrapper.expired());
    EXPECT_EQ(network->region("D4"), other);
}

// A wrapper that outlives its network object (held by a caller after the project went) is
// detached and no longer points at the network.
TEST(AqNetworkTest, AWrapperHeldPastItsNetworkIsDetached) {
    std::shared_ptr<const AqElement> kept;
    {
        AqProject project;
        std::shared_ptr<AqNetwork::AqNetwork> network = project.network();
        kept = addDistrict(*network, "D1")->shared_from_this();
    }
    EXPECT_FALSE(kept->isAttached());
    EXPECT_EQ(kept->network(), nullptr);
    EXPECT_THROW(kept->name(), AqNetwork::StaleObjectError);
}

} // namespace
