#include "core/StdRandomSource.h"

#include <QTest>

#include <vector>

namespace {

std::vector<double> draws(RandomSource& source, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(source.next());
    return values;
}

} // namespace

class TestRandomSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsStayInTheHalfOpenUnitInterval()
    {
        StdRandomSource source;
        double lowest = 1.0;
        double highest = 0.0;
        for (double value : draws(source, 100000)) {
            QVERIFY(value >= 0.0);
            QVERIFY(value < 1.0);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // Spread over the interval, not stuck in a corner of it.
        QVERIFY(lowest < 0.01);
        QVERIFY(highest > 0.99);
    }

    void sameSeedSameDraws()
    {
        StdRandomSource first(20240101);
        StdRandomSource second(20240101);
        StdRandomSource other(20240102);
        const auto a = draws(first, 50);
        QCOMPARE(draws(second, 50), a);
        QVERIFY(draws(other, 50) != a);
    }

    void unseededSourcesDiffer()
    {
        StdRandomSource first;
        StdRandomSource second;
        QVERIFY(draws(first, 4) != draws(second, 4));
    }

    // A draw scaled by n and cut to a whole number must pick every one of n
    // items; the largest index too.
    void wholeNumbersCoverTheRange()
    {
        StdRandomSource source(7);
        std::vector<bool> hit(10, false);
        for (double value : draws(source, 1000))
            hit.at(std::size_t(value * 10)) = true;
        QVERIFY(std::all_of(hit.begin(), hit.end(), [](bool h) { return h; }));
    }
};

QTEST_GUILESS_MAIN(TestRandomSource)

#include "tst_randomsource.moc"
