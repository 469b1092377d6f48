#include "platform/SharedFont.h"

#include "platform/Font.h"

#include <QCoreApplication>

#include <map>
#include <tuple>

namespace {
using FontKey = std::tuple<QString, int, bool>;

// Fonts belong to the application object: the cache is emptied when it
// goes. A map keeps every font at one address while the cache lives.
std::map<FontKey, QFont> &fonts()
{
    static std::map<FontKey, QFont> cache;
    return cache;
}
} // namespace

const QFont &SharedFont(const QString &family, int height, bool bold)
{
    auto &cache = fonts();
    if (cache.empty())
        qAddPostRoutine([] { fonts().clear(); });
    const FontKey key{family, height, bold};
    auto found = cache.find(key);
    // The sizes are not guessed on a font made before: it may not be loaded
    // yet (the score panel's is loaded when the panel first shows).
    if (found == cache.end())
        found = cache.emplace(key, MakeFont(family, height, bold)).first;
    return found->second;
}
