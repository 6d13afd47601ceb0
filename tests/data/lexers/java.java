package demo;

import java.util.List;
import java.util.Map;
import java.io.File;

import java.net.URL;

/**
 * A widget. {@inheritDoc}
 * @param name the name
 * @inheritDoc
 */
public class Widget {
    /* plain comment
       more */
    private int count = 0;

    Widget make(int n) {
        int half = (n / 2);
        String re = "a/b";
        return new Widget();
    }

    public void run() { }
}
