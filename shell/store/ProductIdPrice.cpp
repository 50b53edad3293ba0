/*
 * Asks the installed store for the price of productId and puts it on the Text beside this
 * component.
 */
#include "shell/store/ProductIdPrice.h"

#include "platform/ui/Text.h"
#include "shell/store/Store.h"

namespace Shell {

HH_REGISTER_COMPONENT(ProductIdPrice, Platform::Behaviour)
void ProductIdPrice::RegisterType(Platform::TypeBuilder<ProductIdPrice>& t)
{
    t.Field("productId", &ProductIdPrice::productId);
    t.Method("GetProductPrice", &ProductIdPrice::GetProductPrice);
}

void ProductIdPrice::GetProductPrice()
{
    StoreService* store = Store::Service();
    auto* text = GetComponent<Platform::Text>();
    if (!store || !text)
        return;
    const std::string price = store->LocalizedPrice(productId);
    // An unknown product leaves the label's existing text in place instead of blanking it.
    if (!price.empty())
        text->setText(price);
}

} // namespace Shell
