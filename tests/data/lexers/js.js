function parse(text) {
    var re = /a+b/g;
    var half = (text.length / 2);
    var o = {
        name: "x",
        list: [1, 2]
    };
    /** doc
     * comment */
    return re.test(text) ? o : null;
}
