<%@ page import="java.util.*" %>
<html>
<body>
<% String s = "a %> b"; int abc1 = 0x1F;
   // line comment
   /* block
      comment */
   if (s != null) {
       out.println(s);
   }
%>
<%= s %>
<%-- jsp comment --%>
</body>
</html>
