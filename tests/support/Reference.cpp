/*
 * Runs one analysis on ReferenceControls step by step, as the procedure is written, and logs each
 * control operation into the controls' optional OpLog. Procedure holds the controls, and Analyze
 * drives every other method. It reads Data and KWL, strips blanks, and lists the pieces into
 * Patterns. It collects the repeated pieces into RpPatterns and orders them by length. It masks
 * each one in a working copy to fill Use, then cuts the joined keys into KWDS, ordered by first
 * position in the stripped data. ReferenceLog runs all this on fresh controls and returns the log.
 */
#include "Reference.h"

#include "ReferenceSteps.h"

#include <cstdint>
#include <string>

namespace Testing {

namespace {

// One analysis on the reference controls, made as the procedure is written.
class Procedure {
public:
    explicit Procedure(ReferenceControls& c) : c_(c) {}

    void Log(const std::string& line)
    {
        if (c_.log)
            c_.log->push_back(line);
    }

    void Clear(const char* name, ReferenceList& list)
    {
        list.entries.clear();
        list.selected.reset();
        Log(std::string(name) + ".Clear");
    }
    void AddItem(const char* name, ReferenceList& list, const std::u16string& item)
    {
        list.entries.push_back(item);
        Log(std::string(name) + ".AddItem " + Printable(item));
    }
    // One mark logged as the range pos..pos, through the same LogMarks the engine's side uses.
    void Mark(const char* name, ReferenceList& list, std::size_t pos)
    {
        list.selected = pos;
        if (c_.log)
            LogMarks(*c_.log, name, pos, pos);
    }
    void Refresh(const char* name) { Log(std::string(name) + ".Refresh"); }
    // Entry j's string written at i, then the former string of i at j, then a
    // repaint. An ordering's exchanges are logged as their count (see OpLog),
    // so this only counts them.
    void Exchange(ReferenceList& list, std::size_t i, std::size_t j, std::uint64_t& exchanges)
    {
        // The copy is needed because entry i is overwritten before entry j receives its former
        // string.
        const std::u16string former = list.entries[i];
        list.entries.at(i) = list.entries[j];
        list.entries.at(j) = former;
        ++exchanges;
    }
    void Ordered(const char* name, const ReferenceList& list, std::uint64_t exchanges)
    {
        // An ordering that exchanged nothing leaves no line in the log.
        if (c_.log && exchanges > 0)
            LogReorder(*c_.log, name, exchanges, list.entries);
    }

    void Analyze()
    {
        Log("Data.Text read");
        const std::u16string dataText = c_.Data;
        Log("KWL.Text read");
        const double K = Val(c_.KWL);
        std::u16string exceptions, returnKeys;

        // Empty data skips every list, so Excep and RKeys are still written below, both empty.
        if (!dataText.empty()) {
            std::u16string marked = dataText;
            // For example, "ab ab" becomes "ab ab!", and D becomes "abab!".
            if (marked.back() != u'!')
                marked += u'!';
            std::u16string D;
            for (std::size_t k = 1; k <= marked.size(); ++k)
                if (marked[k - 1] != u' ')
                    D += marked[k - 1];
            Refresh("Data");
            const double L = static_cast<double>(D.size());

            Clear("Patterns", c_.Patterns);
            // With D "abab!" (L 5) and K 2, this lists "ab" and "abab" from s 1, and "ab" from s
            // 3. At s 5, l 2 exceeds L-s, which is 0. Requiring K above 0.5 keeps s += K
            // advancing.
            if (K > 0.5)
                for (double s = 1; s <= L; s += K)
                    for (double l = K; l <= L - s; l += K)
                        AddItem("Patterns", c_.Patterns, Mid(D, s, l));
            Refresh("Patterns");

            Clear("RpPatterns", c_.RpPatterns);
            auto& P = c_.Patterns.entries;
            auto& R = c_.RpPatterns.entries;
            for (std::size_t i = 0; i < P.size(); ++i) {
                Mark("Patterns", c_.Patterns, i);
                for (std::size_t j = 0; j < P.size(); ++j) {
                    // With Patterns ab, abab, ab, the pair i 0, j 2 adds "ab". The pair i 2, j 0
                    // finds it already in R, so RpPatterns ends with one entry.
                    if (i != j && P[i] == P[j]) {
                        bool found = false;
                        for (std::size_t k = 0; k < R.size(); ++k)
                            if (R[k] == P[j])
                                found = true;
                        if (!found) {
                            AddItem("RpPatterns", c_.RpPatterns, P[i]);
                            Refresh("RpPatterns");
                            // The mark follows the entry just appended, the last one.
                            Mark("RpPatterns", c_.RpPatterns, R.size() - 1);
                        }
                    }
                }
            }

            // With fewer than two entries there is nothing to order and nothing is logged.
            if (R.size() > 1) {
                std::uint64_t exchanges = 0;
                for (std::size_t i = 0; i < R.size(); ++i) {
                    Mark("RpPatterns", c_.RpPatterns, i);
                    for (std::size_t j = 0; j < R.size(); ++j)
                        if (R[i].size() < R[j].size())
                            Exchange(c_.RpPatterns, i, j, exchanges);
                }
                Ordered("RpPatterns", c_.RpPatterns, exchanges);
            }

            std::u16string work = D;
            Clear("Use", c_.Use);
            for (std::size_t i = 0; i < R.size(); ++i) {
                Mark("RpPatterns", c_.RpPatterns, i);
                const std::u16string pattern = R[i];
                // MaskEvery turns matches into '*', so a later pattern cannot match text that an
                // earlier one took. "ab" turns "abab!" into "****!", which becomes Excep.
                if (MaskEvery(work, pattern)) {
                    AddItem("Use", c_.Use, pattern);
                    returnKeys += pattern;
                }
            }
            exceptions = work;

            Clear("KWDS", c_.KWDS);
            // The joined keys are cut into K-long pieces at every K-th position. For example, "ab"
            // with K 2 gives one piece, "ab".
            for (double s = 1; s <= static_cast<double>(returnKeys.size()); s += K)
                AddItem("KWDS", c_.KWDS, Mid(returnKeys, s, K));
            auto& W = c_.KWDS.entries;
            std::uint64_t exchanges = 0;
            for (std::size_t i = 0; i < W.size(); ++i)
                for (std::size_t j = 0; j < W.size(); ++j)
                    if (InStr(D, W[i]) < InStr(D, W[j]))
                        Exchange(c_.KWDS, i, j, exchanges);
            Ordered("KWDS", c_.KWDS, exchanges);
        }

        c_.Excep = exceptions;
        Log("Excep.Text = " + Printable(exceptions));
        c_.RKeys = returnKeys;
        Log("RKeys.Text = " + Printable(returnKeys));
    }

private:
    ReferenceControls& c_;
};

}  // namespace

void ReferenceAnalyze(ReferenceControls& controls)
{
    Procedure(controls).Analyze();
}

// The log comes from fresh controls, with only Data, KWL and the log set, so the caller can
// compare it with a recorded run.
OpLog ReferenceLog(std::u16string_view data, std::u16string_view keyLength)
{
    OpLog log;
    ReferenceControls reference;
    reference.Data = data;
    reference.KWL = keyLength;
    reference.log = &log;
    ReferenceAnalyze(reference);
    return log;
}

}  // namespace Testing
