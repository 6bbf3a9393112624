<map version="freeplane 1.9.8">
<node TEXT="r&#xD83C;&#xDF4E; &#x0; caf&#233;" FOLDED="true">
<node><richcontent TYPE="NODE"><html><head><style>p{}</style></head><body><p>a&nbsp;<b>b</b> c<br/>d</p><ul><li>x</li></ul><table><tr><td>1</td><td>2</td></tr></table><pre> p  q</pre></body></html></richcontent>
<richcontent TYPE="NOTE"><html><body><p>note</p></body></html></richcontent>
<cloud/><node TEXT="deep"><edge/><font NAME="x"/></node></node>
</node>
<node TEXT="second top"/>
<!-- comment &bad; --><![CDATA[ &nbsp; ]]>
</map>
