/*
 * Next pre-increments a value starting at 0; Reset makes a positive value 0 and any other -1.
 */
namespace demo {

// A counter.
class Counter {
public:
    int Next() { return ++m_value; }
    void Reset()
    {
        if (m_value > 0) {
            m_value = 0;
        } else {
            m_value = -1;
        }
    }

private:
    int m_value = 0;
};

}  // namespace demo
