/*
 * Holds the one economy that callers share, answering with a do-nothing object while `installed`
 * is null.
 */
#include "Layer/MyShopEconomy.h"

namespace layer {

namespace {
MyShopEconomy* installed = nullptr;
}

MyShopEconomy& MyShopEconomy::shared() {
    static MyShopEconomy none;
    return installed ? *installed : none;
}

void MyShopEconomy::setShared(MyShopEconomy* economy) { installed = economy; }

}  // namespace layer
